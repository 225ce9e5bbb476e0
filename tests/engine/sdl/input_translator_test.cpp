// SDL events -> eng::Input: keys, pointer (mouse and first finger) on HiDPI
// windows, and gamepads as arrows and back.
#include "engine/sdl/input_translator.h"

#include <gtest/gtest.h>

namespace eng::sdl {
namespace {

// Only the type, keycode and repeat flag are set and the rest of the event stays zero, scancode
// included, so a key can be told apart only by its keycode.
SDL_Event keyEvent(SDL_Keycode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = code;
  e.key.repeat = repeat;
  return e;
}
// The position is in window points, as SDL reports it, not in output pixels. The default `which`
// of 0 stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID instead marks an event SDL made
// from a touch.
SDL_Event mouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}
SDL_Event mouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// The type picks down, motion or up. Unlike the mouse helpers, x and y are fractions of the
// window, and the id tells one finger from another across events.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event padButton(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  return e;
}
// The value runs from -1 to 1 and is scaled to SDL's signed 16-bit range, so -0.3 becomes -9830.
// Anything beyond 1 either way would not fit in the Sint16.
SDL_Event padAxis(Uint8 axis, float value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = static_cast<Sint16>(value * 32767);
  return e;
}

TEST(InputTranslator, KeysMapToTheGamesKeys) {
  struct Case {
    SDL_Keycode code;
    Key key;
  } cases[] = {
      {SDLK_LEFT, Key::Left},   {SDLK_RIGHT, Key::Right},  {SDLK_UP, Key::Up},        {SDLK_DOWN, Key::Down},
      {SDLK_ESCAPE, Key::Back}, {SDLK_AC_BACK, Key::Back}, {SDLK_RETURN, Key::Enter}, {SDLK_SPACE, Key::Space},
      {SDLK_F11, Key::F11},     {SDLK_TAB, Key::Tab},      {SDLK_p, Key::Pause},      {SDLK_PAUSE, Key::Pause},
      {SDLK_a, Key::Left},      {SDLK_d, Key::Right},      {SDLK_LSHIFT, Key::Shift}, {SDLK_RSHIFT, Key::Shift}};
  for (auto c : cases) {
    // Several keycodes share one Key (the left arrow and A, both Shifts), so each case starts with
    // fresh state and no earlier press can affect it.
    InputTranslator t;
    Input in;
    EXPECT_TRUE(t.handle(keyEvent(c.code, true), in));
    EXPECT_TRUE(in.pressed(c.key) && in.held(c.key)) << SDL_GetKeyName(c.code);
    // A new frame drops the pressed mark but keeps the key held. Without it, the first press would
    // still read as pressed when the repeat is checked below.
    in.beginFrame();
    t.handle(keyEvent(c.code, true, /*repeat*/ true), in);
    EXPECT_FALSE(in.pressed(c.key));  // auto-repeat is not a new press
    t.handle(keyEvent(c.code, false), in);
    EXPECT_TRUE(in.released(c.key));
    EXPECT_FALSE(in.held(c.key));
  }
  InputTranslator t;
  Input in;
  // A key the game has no use for returns false, which tells the caller that the event was not
  // consumed.
  EXPECT_FALSE(t.handle(keyEvent(SDLK_q, true), in));
}

TEST(InputTranslator, MousePositionsAreScaledToOutputPixels) {
  InputTranslator t;
  // The scale is output size over window size, 900 / 450 = 2 across and 1600 / 800 = 2 down, so a
  // click at (100, 200) lands at (200, 400).
  t.setSizes({450, 800}, {900, 1600});  // a HiDPI window: two pixels per point
  Input in;
  t.handle(mouseButton(100, 200, true), in);
  EXPECT_TRUE(in.pointerPressed);
  EXPECT_EQ(in.pointer, Vec2(200, 400));
  t.handle(mouseMotion(225, 400), in);
  EXPECT_EQ(in.pointer, Vec2(450, 800));
  t.handle(mouseButton(225, 400, false), in);
  EXPECT_TRUE(in.pointerReleased);
  EXPECT_FALSE(in.pointerHeld);
  // Only the left button is the pointer.
  Input other;
  EXPECT_FALSE(t.handle(mouseButton(10, 10, true, SDL_BUTTON_RIGHT), other));
  EXPECT_FALSE(other.pointerHeld);
}

TEST(InputTranslator, TheFirstFingerIsThePointerInWindowPixels) {
  InputTranslator t;
  t.setSizes({450, 800}, {900, 1600});
  Input in;
  // Touch positions are 0..1 across the window.
  t.handle(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), in);
  // Fractions are multiplied by the output size, not the window size: 0.25 * 900 = 225 and 0.5 *
  // 1600 = 800.
  EXPECT_TRUE(in.pointerPressed);
  EXPECT_EQ(in.pointer, Vec2(225, 800));
  // A second finger, and the mouse copies SDL makes of touches, are not the pointer.
  EXPECT_FALSE(t.handle(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), in));
  EXPECT_FALSE(t.handle(finger(SDL_FINGERUP, 8, 0.9f, 0.9f), in));
  EXPECT_FALSE(t.handle(mouseButton(10, 10, false, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), in));
  // Two of the ignored events were releases, so this also shows that only finger 7's own lift can
  // end its hold.
  EXPECT_TRUE(in.pointerHeld);
  t.handle(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), in);
  EXPECT_EQ(in.pointer, Vec2(450, 800));
  // The lift carries a position too, and the pointer moves there as it is released: 0.75 * 900 =
  // 675, 0.25 * 1600 = 400.
  t.handle(finger(SDL_FINGERUP, 7, 0.75f, 0.25f), in);
  EXPECT_TRUE(in.pointerReleased);
  EXPECT_EQ(in.pointer, Vec2(675, 400));
  // The next touch may be any finger.
  in.beginFrame();
  t.handle(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), in);
  EXPECT_TRUE(in.pointerPressed);
}

TEST(InputTranslator, GamepadDpadAndBButtonAreArrowsAndBack) {
  struct Case {
    Uint8 button;
    Key key;
  } cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
               {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
               {SDL_CONTROLLER_BUTTON_B, Key::Back},         {SDL_CONTROLLER_BUTTON_A, Key::Enter}};
  for (auto c : cases) {
    InputTranslator t;
    Input in;
    t.handle(padButton(c.button, true), in);
    EXPECT_TRUE(in.pressed(c.key)) << int(c.button);
    // Press and release arrive with no new frame between them, and the release is still reported,
    // as a quick tap within one frame needs.
    t.handle(padButton(c.button, false), in);
    EXPECT_TRUE(in.released(c.key)) << int(c.button);
  }
}

TEST(InputTranslator, TheWindowsFocusAndMinimisingAreKeptAndALostFocusLetsGoOfKeys) {
  auto windowEvent = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  };
  InputTranslator t;
  Input in;
  // Before any window event arrives, a fresh Input counts as focused and not minimised.
  EXPECT_TRUE(in.windowFocused);
  EXPECT_FALSE(in.windowMinimised);
  // The held key comes from the gamepad, so losing focus has to let go of keys from that device as
  // well as the keyboard's.
  t.handle(padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), in);
  ASSERT_TRUE(in.held(Key::Left));
  t.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), in);
  EXPECT_FALSE(in.windowFocused);
  EXPECT_FALSE(in.held(Key::Left)) << "a key let go elsewhere does not stay held";
  t.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED), in);
  EXPECT_TRUE(in.windowMinimised);
  t.handle(windowEvent(SDL_WINDOWEVENT_RESTORED), in);
  EXPECT_FALSE(in.windowMinimised);
  // Focus and minimising are separate states: restoring the window clears only the minimised one,
  // and focus returns with its own event.
  EXPECT_FALSE(in.windowFocused);
  t.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), in);
  EXPECT_TRUE(in.windowFocused);
}

TEST(InputTranslator, TheMouseRestsOverTheGameOnlyWhileItIsInAWindowThatShows) {
  struct Case {
    const char* what;
    Uint8 event;
  } cases[] = {{"left the window", SDL_WINDOWEVENT_LEAVE},
               {"minimised", SDL_WINDOWEVENT_MINIMIZED},
               {"hidden", SDL_WINDOWEVENT_HIDDEN}};
  for (const Case& c : cases) {
    InputTranslator t;
    Input in;
    t.handle(mouseMotion(100, 200), in);
    // The hover has to be on first, or finding it off after the window event would prove nothing.
    ASSERT_TRUE(in.pointerHovers);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = c.event;
    t.handle(e, in);
    EXPECT_FALSE(in.pointerHovers) << c.what;
    // No enter, shown or restored event is sent; movement over the window is enough to bring the
    // hover back.
    t.handle(mouseMotion(110, 200), in);
    EXPECT_TRUE(in.pointerHovers) << c.what << ", then moved over the window again";
  }
}

TEST(InputTranslator, AScriptedGamepadButtonIsTheSameKeyAsARealOne) {
  // The runner's virtual gamepad names these buttons; a real controller's reach the game the same way.
  for (PadButton b : {PadButton::A, PadButton::B, PadButton::DpadLeft, PadButton::DpadRight, PadButton::DpadUp,
                      PadButton::DpadDown}) {
    // Mapping a button to SDL's number and back must give the same button, and the key looked up
    // by SDL number must match the key looked up by PadButton, so the separate mappings have to be
    // changed together.
    Uint8 sdl = sdlButtonFor(b);
    EXPECT_EQ(padButtonFor(sdl), b) << int(sdl);
    EXPECT_EQ(keyForButton(sdl), keyFor(b)) << int(sdl);
  }
}

TEST(InputTranslator, LeftStickHasADeadZoneAndDoesNotChatter) {
  InputTranslator t;
  Input in;
  t.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.3f), in);  // resting off-centre: nothing
  EXPECT_FALSE(in.held(Key::Left));
  // The press level lies above 0.3 and no higher than 0.8, while the level that lets go is below
  // 0.45, as the next steps show.
  t.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.8f), in);
  EXPECT_TRUE(in.pressed(Key::Left));
  in.beginFrame();
  t.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.45f), in);  // easing off a little keeps it held
  EXPECT_TRUE(in.held(Key::Left));
  EXPECT_FALSE(in.released(Key::Left));
  // A stick can jump from side to side without reporting the centre, so a single event must both
  // release Left and press Right.
  t.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f), in);  // straight over to the right
  EXPECT_TRUE(in.released(Key::Left));
  EXPECT_TRUE(in.pressed(Key::Right));
  // SDL's vertical stick axis grows downwards, so a positive value is Down.
  t.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 1.0f), in);
  EXPECT_TRUE(in.held(Key::Down));
  t.handle(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f), in);  // the right stick steers nothing
  EXPECT_FALSE(in.held(Key::Left));
}

// Left is held by three sources here: the keyboard, the D-pad and the stick. Two let go and it
// stays held; the release is reported only when the stick, the last of them, returns to 0.
TEST(InputTranslator, AKeyHeldOnTwoDevicesStaysDownUntilBothLetGo) {
  InputTranslator t;
  Input in;
  t.handle(keyEvent(SDLK_LEFT, true), in);
  t.handle(padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), in);
  t.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTX, -1), in);
  t.handle(keyEvent(SDLK_LEFT, false), in);
  t.handle(padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false), in);
  EXPECT_TRUE(in.held(Key::Left));
  t.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0), in);
  EXPECT_FALSE(in.held(Key::Left));
  EXPECT_TRUE(in.released(Key::Left));
}

// Both keycodes come from the same keyboard and map to Left, so holds must be told apart by
// keycode and not just by device.
TEST(InputTranslator, ALetterAndItsArrowHeldTogetherStayDownUntilBothLetGo) {
  InputTranslator t;
  Input in;
  t.handle(keyEvent(SDLK_a, true), in);
  t.handle(keyEvent(SDLK_LEFT, true), in);
  t.handle(keyEvent(SDLK_a, false), in);
  EXPECT_TRUE(in.held(Key::Left)) << "the arrow is still down";
  t.handle(keyEvent(SDLK_LEFT, false), in);
  EXPECT_FALSE(in.held(Key::Left));
}

TEST(InputTranslator, ReleaseAllLetsGoOfEverything) {
  InputTranslator t;
  Input in;
  t.handle(keyEvent(SDLK_RIGHT, true), in);
  t.handle(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -1), in);
  t.handle(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), in);
  // This has to clear what the translator remembers of each device as well as the Input. A
  // remembered Right key would keep the press below from counting as new, and a remembered finger
  // 3, which never lifts, could keep the mouse from becoming the pointer.
  t.releaseAll(in);
  EXPECT_FALSE(in.held(Key::Right));
  EXPECT_FALSE(in.held(Key::Up));
  EXPECT_FALSE(in.pointerHeld);
  EXPECT_TRUE(in.pointerReleased);
  // Nothing is left stuck: the next presses register as new ones.
  in.beginFrame();
  t.handle(keyEvent(SDLK_RIGHT, true), in);
  EXPECT_TRUE(in.pressed(Key::Right));
  t.handle(mouseButton(1, 1, true), in);
  EXPECT_TRUE(in.pointerPressed);
}

TEST(InputTranslator, TheWheelAddsUpItsNotchesForOneFrame) {
  InputTranslator t;
  Input in;
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // Only the precise value is set and the whole-notch field stays 0, so fractions of a notch must
  // be counted. Two events in one frame add up to -1.5 - 1.5 = -3.
  e.wheel.preciseY = -1.5f;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  EXPECT_TRUE(t.handle(e, in));
  EXPECT_TRUE(t.handle(e, in));
  EXPECT_FLOAT_EQ(in.wheel.y, -3);
  // The sign is turned round before adding, so the same -1.5 now counts as +1.5 and the total goes
  // from -3 to -1.5.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports the other way round
  EXPECT_TRUE(t.handle(e, in));
  EXPECT_FLOAT_EQ(in.wheel.y, -1.5f);
  in.beginFrame();
  EXPECT_FLOAT_EQ(in.wheel.y, 0);
}

}  // namespace
}  // namespace eng::sdl
