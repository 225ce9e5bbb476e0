// The window and its loop under SDL's dummy video driver: events pushed into
// SDL's queue reach world.input, frames run and stop as they should, the
// letterboxed canvas lands in the window, and gamepads are found and rumbled.
#include "engine/sdl/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/render/render_system.h"
#include "engine/sdl/render_backend.h"
#include "engine/sdl/sdl_device.h"
#include "engine/sdl/surface_backend.h"
#include "sdl_test_support.h"
#include "tests/engine/render/test_canvas.h"

namespace eng::sdl {
namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    WindowOptions o;
    o.software = true;  // our rasteriser, whose pixels stay readable once shown
    o.width = width;
    o.height = height;
    window = Window::open(o, &error);
    // The tests run on whatever display SDL is given (ctest gives the dummy
    // driver, xvfb-run an X server); with none at all there is nothing to test.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (!window && !(driver && std::string(driver) == "dummy")) GTEST_SKIP() << "no display: " << error;
    ASSERT_TRUE(window) << error;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.windowID = SDL_GetWindowID(window->sdlWindow());
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  void pushKey(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    push(e);
  }

  int width = 450, height = 800;
  std::unique_ptr<Window> window;
  testcanvas::World world;
};

// The RGB of an output pixel of the frame last shown in the window.
uint32_t shownPixel(Window& window, int x, int y) {
  auto* cpu = dynamic_cast<SurfaceBackend*>(&window.backend()->inner());
  if (!cpu || !cpu->surface()) {
    ADD_FAILURE() << "the window draws with a back end this test cannot read";
    return 0xBAD;
  }
  SDL_Surface* s = cpu->surface();  // ARGB8888 or RGB888: the colour is the low 24 bits either way
  return sdltest::pixelAt(s, x, y) & 0xFFFFFF;
}

TEST(WindowEnvironment, OpeningTheWindowLeavesTheComposeTableVariableAsThePlayerHadIt) {
  // The window opens X's input method without the locale's compose table; what
  // the game starts later (a browser for a link) must see the player's own setting.
  for (const char* players : {static_cast<const char*>(nullptr), "/home/player/.XCompose"}) {
    if (players)
      setenv("XCOMPOSEFILE", players, 1);
    else
      unsetenv("XCOMPOSEFILE");
    std::string error;
    WindowOptions o;
    o.software = true;
    o.hidden = true;
    std::unique_ptr<Window> window = Window::open(o, &error);
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (!window && !(driver && std::string(driver) == "dummy")) GTEST_SKIP() << "no display: " << error;
    ASSERT_TRUE(window) << error;
    const char* after = std::getenv("XCOMPOSEFILE");
    if (players) {
      ASSERT_NE(after, nullptr);
      EXPECT_STREQ(after, players);
    } else {
      EXPECT_EQ(after, nullptr) << after;
    }
  }
  unsetenv("XCOMPOSEFILE");
}

TEST_F(WindowTest, OpensPortraitAndReportsItsSizeInPixels) {
  EXPECT_EQ(window->windowSize(), Vec2(450, 800));
  EXPECT_EQ(window->outputSize(), Vec2(450, 800));  // the dummy driver has no HiDPI
  EXPECT_FALSE(window->rendererName().empty());
  Input in;
  window->pumpEvents(in);
  EXPECT_EQ(in.screenWidth, 450);
  EXPECT_EQ(in.screenHeight, 800);
}

TEST_F(WindowTest, PushedEventsReachTheInput) {
  pushKey(SDLK_ESCAPE, true);
  pushMouse(SDL_MOUSEBUTTONDOWN, 100, 700);
  EXPECT_TRUE(window->pumpEvents(world.input));
  EXPECT_TRUE(world.input.pressed(Key::Back));
  EXPECT_TRUE(world.input.pointerPressed);
  EXPECT_EQ(world.input.pointer, Vec2(100, 700));
  world.frame(1.0 / 60);  // the frame consumes the presses
  pushMouse(SDL_MOUSEBUTTONUP, 120, 650);
  pushKey(SDLK_ESCAPE, false);
  window->pumpEvents(world.input);
  EXPECT_TRUE(world.input.pointerReleased);
  EXPECT_TRUE(world.input.released(Key::Back));
}

TEST_F(WindowTest, F11TogglesFullScreen) {
  ASSERT_FALSE(window->fullscreen());
  pushKey(SDLK_F11, true);
  pushKey(SDLK_F11, false);
  window->pumpEvents(world.input);
  EXPECT_TRUE(window->fullscreen());
  pushKey(SDLK_F11, true);
  window->pumpEvents(world.input);
  EXPECT_FALSE(window->fullscreen());
}

TEST_F(WindowTest, ScriptedLoopRunsFramesOfExactlyASixtiethAndStopsWhenAsked) {
  LoopOptions loop;
  loop.fixedStep = true;
  loop.paced = false;
  int before = 0;
  loop.beforeFrame = [&](World&) { return ++before <= 10; };  // a script of ten frames
  EXPECT_EQ(runWindow(world, *window, loop), 0);
  EXPECT_EQ(world.clock.frame, 10u);
  EXPECT_NEAR(world.clock.time, 10.0 / 60, 1e-12);
}

TEST_F(WindowTest, TheLoopEndsWhenTheGameQuitsOrTheWindowCloses) {
  LoopOptions loop;
  loop.paced = false;
  loop.afterFrame = [&](World& w) {
    if (w.clock.frame == 3) w.quit();
  };
  runWindow(world, *window, loop);
  EXPECT_EQ(world.clock.frame, 3u);

  testcanvas::World other;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  LoopOptions plain;
  plain.paced = false;
  plain.maxFrames = 100;
  runWindow(other, *window, plain);
  EXPECT_EQ(other.clock.frame, 0u);
  EXPECT_TRUE(window->closeRequested());
}

TEST_F(WindowTest, RealTimeStepsArePacedToSixtyHertz) {
  LoopOptions loop;
  loop.maxFrames = 12;
  auto start = FramePacer::Clock::now();
  runWindow(world, *window, loop);
  double took = std::chrono::duration<double>(FramePacer::Clock::now() - start).count();
  EXPECT_GE(took, 11.0 / 60 - 0.005);  // slept to each 1/60 s mark
  EXPECT_GT(world.clock.time, 0);
  EXPECT_LE(world.clock.deltaTime, 1.0 / 20);
}

TEST_F(WindowTest, AHiddenWindowNeverRunsAheadOfRealTimeThoughEventsKeepComing) {
  SDL_HideWindow(window->sdlWindow());
  LoopOptions loop;  // real time, paced
  loop.maxFrames = 20;
  std::vector<double> steps;
  loop.afterFrame = [&](World& w) {
    steps.push_back(w.clock.deltaTime);
    SDL_Event e{};
    e.type = SDL_USEREVENT;  // something new in the queue before every sleep
    push(e);
  };
  const auto start = FramePacer::Clock::now();
  runWindow(world, *window, loop);
  const double elapsed = std::chrono::duration<double>(FramePacer::Clock::now() - start).count();
  ASSERT_EQ(steps.size(), 20u);
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_DOUBLE_EQ(steps[i], 1.0 / 60) << "frame " << i;
  // Frame k is owed k/60 s after the first: real time owes at most elapsed + 1/60 s of game.
  EXPECT_LE(world.clock.time, elapsed + 1.0 / 60 + 1e-3) << "after " << elapsed << " s of real time";
}

class LandscapeWindow : public WindowTest {
 protected:
  LandscapeWindow() {
    width = 1280;
    height = 720;
  }
};

TEST_F(LandscapeWindow, TheCanvasIsLetterboxedAndThePointerMapsOntoIt) {
  // Draw the whole canvas white through the render system, as the game's layers do,
  // and look at the result from a last layer, before the frame is shown.
  auto& rs = world.system<RenderSystem>();
  rs.addLayer(100, [](RenderBackend& b, const Letterbox& lb) { b.fillRect(lb.area(), {1, 1, 1, 1}); });
  LoopOptions loop;
  loop.paced = false;
  loop.maxFrames = 1;
  runWindow(world, *window, loop);
  const uint32_t leftBar = shownPixel(*window, 100, 360), rightBar = shownPixel(*window, 1180, 360),
                 middle = shownPixel(*window, 640, 360);

  Letterbox lb = Letterbox::fit(testcanvas::kSize, window->outputSize());
  EXPECT_NEAR(lb.area().w, 405, 1);
  EXPECT_EQ(leftBar, 0x000000u);   // black bar on the left
  EXPECT_EQ(rightBar, 0x000000u);  // and on the right
  EXPECT_EQ(middle, 0xFFFFFFu);    // the canvas

  // A click in the middle of the window is the middle of the canvas; one on a bar is off it.
  pushMouse(SDL_MOUSEBUTTONDOWN, 640, 360);
  window->pumpEvents(world.input);
  Vec2 c = lb.screenToCanvas(world.input.pointer);
  EXPECT_NEAR(c.x, 360, 2);
  EXPECT_NEAR(c.y, 640, 2);
  pushMouse(SDL_MOUSEBUTTONUP, 100, 700);
  window->pumpEvents(world.input);
  EXPECT_LT(lb.screenToCanvas(world.input.pointer).x, 0);
  EXPECT_NEAR(lb.screenToCanvas(world.input.pointer).y, 1244, 2);
}

TEST_F(WindowTest, AResizedWindowIsDrawnAndReadAtItsNewSize) {
  SDL_SetWindowSize(window->sdlWindow(), 600, 600);
  window->pumpEvents(world.input);
  ASSERT_EQ(window->outputSize(), Vec2(600, 600));
  EXPECT_EQ(world.input.screenWidth, 600);
  EXPECT_EQ(world.input.screenHeight, 600);

  auto& rs = world.system<RenderSystem>();
  rs.addLayer(100, [](RenderBackend& b, const Letterbox& lb) { b.fillRect(lb.area(), {1, 1, 1, 1}); });
  LoopOptions loop;
  loop.paced = false;
  loop.maxFrames = 1;
  runWindow(world, *window, loop);
  const uint32_t bar = shownPixel(*window, 20, 300), middle = shownPixel(*window, 300, 300),
                 lowest = shownPixel(*window, 300, 599);
  // A square window: the portrait canvas fills its height, with bars at the sides.
  EXPECT_EQ(bar, 0x000000u);
  EXPECT_EQ(middle, 0xFFFFFFu);
  EXPECT_EQ(lowest, 0xFFFFFFu);
  EXPECT_NEAR(Letterbox::fit(testcanvas::kSize, window->outputSize()).area().w, 337.5f, 1);
}

TEST_F(WindowTest, AFrameLikeTheOneShownIsNeitherDrawnNorPresentedAgain) {
  Color fill{1, 1, 1, 1};
  world.system<RenderSystem>().addLayer(100,
                                        [&](RenderBackend& b, const Letterbox& lb) { b.fillRect(lb.area(), fill); });
  LoopOptions loop;
  loop.paced = false;
  auto presentedAfter = [&](uint64_t frames) {
    loop.maxFrames = frames;
    runWindow(world, *window, loop);
    return window->backend()->presentedFrames();
  };
  EXPECT_EQ(presentedAfter(5), 1u) << "a still screen is drawn once";
  fill = {1, 0, 0, 1};
  EXPECT_EQ(presentedAfter(1), 2u) << "a change is on screen in the next frame";
  EXPECT_EQ(shownPixel(*window, 225, 400), 0xFF0000u);

  SDL_SetWindowSize(window->sdlWindow(), 300, 600);
  EXPECT_EQ(presentedAfter(1), 3u) << "a resized window is drawn again";
  EXPECT_EQ(shownPixel(*window, 150, 300), 0xFF0000u);

  SDL_HideWindow(window->sdlWindow());
  fill = {0, 0, 1, 1};
  EXPECT_EQ(presentedAfter(3), 3u) << "a hidden window draws nothing";
  SDL_ShowWindow(window->sdlWindow());
  EXPECT_EQ(presentedAfter(1), 4u) << "shown again, it is drawn at once";
  EXPECT_EQ(shownPixel(*window, 150, 300), 0x0000FFu);
}

TEST_F(WindowTest, AWindowedPlaceKeepsEachRealCoordinateBesideACentredOne) {
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  const int centredX = usable.x + std::max(0, (usable.w - 300) / 2);
  const int centredY = usable.y + std::max(0, (usable.h - 400) / 2);
  const int mark = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(0));
  const int unset = static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(0));
  struct Case {
    const char* name;
    int x, y;
    int wantX, wantY;
  } cases[] = {
      {"both centred", mark, mark, centredX, centredY},
      {"x centred", mark, 120, centredX, 120},
      {"y centred", 40, mark, 40, centredY},
      {"x undefined", unset, 120, centredX, 120},
      {"neither", 40, 120, 40, 120},
  };
  for (const Case& c : cases) {
    const WindowPlacement p = withCentredMarksPlaced({c.x, c.y, 300, 400, 0, true});
    EXPECT_EQ(p.x, c.wantX) << c.name;
    EXPECT_EQ(p.y, c.wantY) << c.name;
    EXPECT_EQ(p.width, 300) << c.name;
    EXPECT_EQ(p.height, 400) << c.name;
    EXPECT_EQ(p.display, 0) << c.name;
    EXPECT_TRUE(p.fullscreen) << c.name;
  }
}

// A gamepad made by SDL's virtual joystick driver.
struct VirtualPad {
  static int Rumble(void* self, Uint16 low, Uint16) {
    auto* p = static_cast<VirtualPad*>(self);
    ++p->rumbles;
    p->lastLow = low;
    return 0;
  }
  VirtualPad() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Test pad";
    d.userdata = this;
    d.Rumble = Rumble;
    index = SDL_JoystickAttachVirtualEx(&d);
  }
  ~VirtualPad() {
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }
  SDL_Joystick* joystick() const { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)); }
  int index = -1;
  int rumbles = 0;
  Uint16 lastLow = 0;
};

TEST_F(WindowTest, AGamepadIsOpenedReadAndRumbled) {
  // The hidden test window never has focus, and SDL keeps controller events
  // from windows without it.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  VirtualPad pad;
  ASSERT_GE(pad.index, 0) << SDL_GetError();
  window->pumpEvents(world.input);
  ASSERT_EQ(window->gamepads()->count(), 1u);

  SDL_Joystick* js = pad.joystick();
  ASSERT_TRUE(js);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_B, 1);
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  SDL_GameControllerUpdate();
  window->pumpEvents(world.input);
  EXPECT_TRUE(world.input.pressed(Key::Back));
  EXPECT_TRUE(world.input.held(Key::Right));

  SdlDevice device(window->gamepads(), /*openPages*/ false);
  device.vibrate();
  EXPECT_EQ(pad.rumbles, 1);
  EXPECT_GT(pad.lastLow, 0);
  EXPECT_EQ(device.vibrations(), 1);

  // Unplugged: it is closed, and vibrating is harmless.
  SDL_JoystickDetachVirtual(pad.index);
  pad.index = -1;
  window->pumpEvents(world.input);
  EXPECT_EQ(window->gamepads()->count(), 0u);
  device.vibrate();
  EXPECT_EQ(pad.rumbles, 1);
}

TEST(SdlDevice, OpensOnlyWebAddressesAndRecordsThem) {
  sdltest::LogCapture log;
  SdlDevice device(nullptr, /*openPages*/ false);
  device.vibrate();  // no gamepads: counted, nothing else
  EXPECT_EQ(device.vibrations(), 1);
  EXPECT_TRUE(device.openUrl("https://example.org/privacy"));
  EXPECT_FALSE(device.openUrl("file:///etc/passwd"));
  EXPECT_FALSE(device.openUrl("https://example.org/a b; rm -rf ~"));
  ASSERT_EQ(device.openedUrls().size(), 1u);
  EXPECT_EQ(device.openedUrls()[0], "https://example.org/privacy");
}

}  // namespace
}  // namespace eng::sdl
