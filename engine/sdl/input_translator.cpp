/*
 * Sorts SDL events by device in handle() and turns them into calls on Input. Arrow keys, steering
 * letters, pad buttons and the stick all end in press(), which keeps one bit per source for each
 * key in sources_, so Input hears only the first press and the last release. Mouse and touch share
 * one pointer, and while finger_ is set the mouse is ignored. Positions depend on the sizes last
 * given to setSizes(), so those must be current before pointer events are handled.
 */
#include "engine/sdl/input_translator.h"

namespace eng::sdl {

std::optional<Key> keyFor(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::Shift;
    case SDLK_F11:
      return Key::F11;
    case SDLK_p:
    case SDLK_PAUSE:
      return Key::Pause;
    default:
      return std::nullopt;
  }
}

// Kept apart from keyFor() so that key() can tell the two apart and pass press() the Letters bit
// instead of Keyboard.
std::optional<Key> letterKeyFor(SDL_Keycode code) {
  switch (code) {
    case SDLK_a:
      return Key::Left;
    case SDLK_d:
      return Key::Right;
    default:
      return std::nullopt;
  }
}

std::optional<PadButton> padButtonFor(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::A;
    default:
      return std::nullopt;
  }
}

// Not an exact inverse of padButtonFor(): Start maps to PadButton::A, which comes back here as the
// A button.
Uint8 sdlButtonFor(PadButton button) {
  switch (button) {
    case PadButton::A:
      return SDL_CONTROLLER_BUTTON_A;
    case PadButton::B:
      return SDL_CONTROLLER_BUTTON_B;
    case PadButton::DpadLeft:
      return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case PadButton::DpadRight:
      return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    case PadButton::DpadUp:
      return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case PadButton::DpadDown:
      return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
  }
  // Reached only by a value outside the cases above.
  return SDL_CONTROLLER_BUTTON_A;
}

// Goes through PadButton, so Start gives the same key as A, and Back the same as B.
std::optional<Key> keyForButton(Uint8 button) {
  auto pad = padButtonFor(button);
  if (!pad) return std::nullopt;
  return keyFor(*pad);
}

void InputTranslator::setSizes(Vec2 windowSize, Vec2 outputPixels) {
  window_ = windowSize;
  output_ = outputPixels;
}

// Scales by output over window size: with a window 720 wide and an output of 1440, x = 100 becomes
// 200. A zero window size gives a scale of 1 instead of a division by zero.
Vec2 InputTranslator::fromWindow(float x, float y) const {
  float sx = window_.x > 0 ? output_.x / window_.x : 1, sy = window_.y > 0 ? output_.y / window_.y : 1;
  return {x * sx, y * sy};
}

// Holding the left arrow and then A takes the mask of Key::Left from 1 to 9; letting go of the
// arrow leaves 8, so the key stays down, and only letting go of A brings it to 0 and calls keyUp.
// The key indexes sources_, so it must be below Key::Count.
void InputTranslator::press(Input& input, Key key, Source source, bool down) {
  uint8_t& held = sources_[static_cast<size_t>(key)];
  uint8_t before = held;
  held = down ? (held | source) : (held & ~source);
  // The key is down while any device holds it.
  if (!before && held) input.keyDown(key);
  if (before && !held) input.keyUp(key);
}

void InputTranslator::stickAxis(Input& input, float value, Key negative, Key positive, bool& negHeld, bool& posHeld) {
  bool neg = negHeld ? value < -kStickRelease : value < -kStickPress;
  bool pos = posHeld ? value > kStickRelease : value > kStickPress;
  if (neg != negHeld) press(input, negative, Stick, neg);
  if (pos != posHeld) press(input, positive, Stick, pos);
  negHeld = neg;
  posHeld = pos;
}

bool InputTranslator::handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      return mouse(e, input);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return finger(e, input);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return key(e, input);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      return pad(e, input);
    case SDL_WINDOWEVENT:
      return window(e, input);
    default:
      return false;
  }
}

bool InputTranslator::mouse(const SDL_Event& e, Input& input) {
  if (e.type == SDL_MOUSEWHEEL) {
    if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
    // A flipped wheel reports its amounts with the sign reversed; this turns them back.
    float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    input.scroll(Vec2{e.wheel.preciseX, e.wheel.preciseY} * flip);
    return true;
  }
  if (e.type == SDL_MOUSEMOTION) {
    if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) return false;
    input.pointerMove(fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
    // Only mouse motion turns hovering on; a touch, or the mouse leaving the window, turns it off.
    input.pointerHovers = true;
    return true;
  }
  // Touches arrive as finger events too; their mouse copies are skipped.
  if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) return false;
  if (e.type == SDL_MOUSEBUTTONDOWN)
    input.pointerDown(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
  else
    input.pointerUp(fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
  return true;
}

// Scales by the output size directly, without fromWindow(): 0.5 across an output of 1440 is 720.
bool InputTranslator::finger(const SDL_Event& e, Input& input) {
  // Finger positions are 0..1 across the window.
  Vec2 at{e.tfinger.x * output_.x, e.tfinger.y * output_.y};
  if (e.type == SDL_FINGERDOWN) {
    if (finger_) return false;  // a second finger is not the pointer
    input.pointerHovers = false;
    finger_ = e.tfinger.fingerId;
    input.pointerDown(at);
    return true;
  }
  // A second finger does not take over when the first lifts: its motion and release are dropped
  // here, and it must touch down again to become the pointer.
  if (!finger_ || *finger_ != e.tfinger.fingerId) return false;
  if (e.type == SDL_FINGERMOTION) {
    input.pointerMove(at);
  } else {
    input.pointerUp(at);
    finger_.reset();
  }
  return true;
}

bool InputTranslator::key(const SDL_Event& e, Input& input) {
  // Auto-repeat is reported as handled without reaching press(), even for a key that has no
  // mapping.
  if (e.key.repeat) return true;
  if (auto steer = letterKeyFor(e.key.keysym.sym)) {
    press(input, *steer, Letters, e.type == SDL_KEYDOWN);
    return true;
  }
  auto k = keyFor(e.key.keysym.sym);
  if (!k) return false;
  press(input, *k, Keyboard, e.type == SDL_KEYDOWN);
  return true;
}

bool InputTranslator::pad(const SDL_Event& e, Input& input) {
  // handle() passes only three event types here, so anything but axis motion is a button going
  // down or up.
  if (e.type != SDL_CONTROLLERAXISMOTION) {
    auto k = keyForButton(e.cbutton.button);
    if (!k) return false;
    press(input, *k, Pad, e.type == SDL_CONTROLLERBUTTONDOWN);
    return true;
  }
  // Raw values run from -32768 to 32767. At rest 16384 gives just over 0.5 and presses, while
  // 16383 falls just short.
  float v = e.caxis.value / 32767.0f;
  if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
    stickAxis(input, v, Key::Left, Key::Right, stickLeft_, stickRight_);
  else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
    stickAxis(input, v, Key::Up, Key::Down, stickUp_, stickDown_);
  else
    return false;
  return true;
}

bool InputTranslator::window(const SDL_Event& e, Input& input) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys let go elsewhere would otherwise stay held.
      releaseAll(input);
      input.windowFocused = false;
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      input.windowFocused = true;
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
    // Hidden and minimised share one flag, which any of the three events below clears.
    case SDL_WINDOWEVENT_HIDDEN:
      input.windowMinimised = true;
      input.pointerHovers = false;  // nothing of the game is under the mouse any more
      return true;
    case SDL_WINDOWEVENT_LEAVE:
      input.pointerHovers = false;
      return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      input.windowMinimised = false;
      return true;
    default:
      return false;
  }
}

// Sends one keyUp for each held key, however many sources hold it, and empties the masks so that a
// later release of the same key finds nothing to undo.
void InputTranslator::releaseAll(Input& input) {
  for (size_t k = 0; k < sources_.size(); ++k) {
    if (sources_[k]) input.keyUp(static_cast<Key>(k));
    sources_[k] = 0;
  }
  // Must be cleared along with the masks: with a flag left set, stickAxis() would see no change
  // and a stick still pushed over could not press its arrow again.
  stickLeft_ = stickRight_ = stickUp_ = stickDown_ = false;
  // There is no event position to use here, so the pointer is let go where it last was.
  if (input.pointerHeld) input.pointerUp(input.pointer);
  // A finger still on the screen is ignored from here on until it touches down anew.
  finger_.reset();
}

}  // namespace eng::sdl
