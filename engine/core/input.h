#pragma once
// Pointer (mouse and first touch), key and window state for one frame. Screen positions
// are window pixels with the origin at the top left.
#include <array>

#include "engine/core/math.h"

namespace eng {

// Pause is P or the Pause key: it pauses a run and resumes it. Shift is read
// only as held, with Tab: Shift+Tab moves the menu focus back.
enum class Key { Left, Right, Up, Down, Back, Enter, Space, Tab, Shift, F11, Pause, Count };

// The gamepad buttons the game reads. Each stands for a key: the D-pad for the
// arrows, A for Enter (press the focused control), B for the back key.
enum class PadButton { A, B, DpadLeft, DpadRight, DpadUp, DpadDown };

constexpr Key keyFor(PadButton button) {
  switch (button) {
    case PadButton::A:
      return Key::Enter;
    case PadButton::B:
      return Key::Back;
    case PadButton::DpadLeft:
      return Key::Left;
    case PadButton::DpadRight:
      return Key::Right;
    case PadButton::DpadUp:
      return Key::Up;
    case PadButton::DpadDown:
      return Key::Down;
  }
  return Key::Enter;
}

struct Input {
  bool pointerHeld = false, pointerPressed = false, pointerReleased = false;
  Vec2 pointer{};
  // The pointer is a mouse resting over the window (a touch never hovers): the
  // control under it shows that it can be pressed. Set by the platform.
  bool pointerHovers = false;
  Vec2 wheel{};  // scrolled this frame, in notches: +y away from the player (toward the list's top)
  int screenWidth = 720, screenHeight = 1280;
  // The window's state: whether it has the keyboard focus, and whether it is
  // minimised (headless runs are always focused and shown).
  bool windowFocused = true;
  bool windowMinimised = false;
  // The player has keys (a desktop; false in a touch-only browser), and a
  // gamepad is plugged in (the platform sets it; a script's virtual pad once used).
  bool keyboard = true;
  bool gamepadConnected = false;

  bool held(Key k) const { return keyHeld[idx(k)]; }
  bool pressed(Key k) const { return keyPressed[idx(k)]; }
  bool released(Key k) const { return keyReleased[idx(k)]; }

  // Platform side: called before the frame with what happened since the last one.
  void beginFrame() {
    pointerPressed = pointerReleased = false;
    wheel = {};
    keyPressed.fill(false);
    keyReleased.fill(false);
  }
  void pointerDown(Vec2 at) {
    pointer = at;
    if (!pointerHeld) pointerPressed = true;
    pointerHeld = true;
  }
  void pointerMove(Vec2 at) { pointer = at; }
  void scroll(Vec2 notches) { wheel = wheel + notches; }
  void pointerUp(Vec2 at) {
    pointer = at;
    if (pointerHeld) pointerReleased = true;
    pointerHeld = false;
  }
  void keyDown(Key k) {
    if (!keyHeld[idx(k)]) keyPressed[idx(k)] = true;
    keyHeld[idx(k)] = true;
  }
  void keyUp(Key k) {
    if (keyHeld[idx(k)]) keyReleased[idx(k)] = true;
    keyHeld[idx(k)] = false;
  }
  // A press that the platform kept for itself (the back key on a full-screen ad):
  // whoever reads the keys later in the frame sees no press.
  void takePress(Key k) { keyPressed[idx(k)] = false; }

 private:
  static constexpr size_t idx(Key k) { return static_cast<size_t>(k); }
  std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{}, keyPressed{}, keyReleased{};
};

}  // namespace eng
