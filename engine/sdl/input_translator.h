#pragma once
// Turns SDL events into eng::Input: the mouse and the first touch finger are
// the pointer; arrows (and A, D as left, right), Enter, Space, Tab, Shift, Escape,
// P or Pause and the phone's back key are keys; a gamepad's D-pad or left stick act as the arrows, its A button as
// Enter and B as the back key. Positions are in output pixels (the renderer's real pixels, which the letterbox maths
// uses), so on a HiDPI window mouse coordinates are scaled up.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/input.h"

namespace eng::sdl {

class InputTranslator {
 public:
  // Stick deflection (0..1) that presses an arrow, and the lower one that
  // releases it again, so that a stick resting near the edge does not chatter.
  static constexpr float kStickPress = 0.5f, kStickRelease = 0.35f;

  // The window's size in window coordinates and in output pixels.
  void setSizes(Vec2 windowSize, Vec2 outputPixels);
  Vec2 windowSize() const { return window_; }
  Vec2 outputPixels() const { return output_; }

  // Applies one event to input; true when the event was input (it is not
  // otherwise interpreted here: quitting and resizing are the window's).
  bool handle(const SDL_Event& event, Input& input);

  // Lets go of every key and the pointer (the window lost focus: keys released
  // elsewhere would otherwise stay held).
  void releaseAll(Input& input);

 private:
  // Letters: A and D, held apart from the arrows so that letting go of one
  // while the other is down keeps the key held.
  enum Source : uint8_t { Keyboard = 1, Pad = 2, Stick = 4, Letters = 8 };
  // One kind of event each: true when it was input.
  bool mouse(const SDL_Event& e, Input& input);
  bool finger(const SDL_Event& e, Input& input);
  bool key(const SDL_Event& e, Input& input);
  bool pad(const SDL_Event& e, Input& input);
  bool window(const SDL_Event& e, Input& input);
  void press(Input& input, Key key, Source source, bool down);
  void stickAxis(Input& input, float value, Key negative, Key positive, bool& negHeld, bool& posHeld);
  Vec2 fromWindow(float x, float y) const;

  Vec2 window_{720, 1280}, output_{720, 1280};
  std::array<uint8_t, static_cast<size_t>(Key::Count)> sources_{};  // which devices hold each key
  std::optional<SDL_FingerID> finger_;                              // the touch that is the pointer
  bool stickLeft_ = false, stickRight_ = false, stickUp_ = false, stickDown_ = false;
};

// The key an SDL keycode stands for, if any (A and D are letterKeyFor's).
std::optional<Key> keyFor(SDL_Keycode code);
// The arrow a steering letter stands for: A left, D right.
std::optional<Key> letterKeyFor(SDL_Keycode code);
// The game's gamepad button an SDL game controller button is, if any (Start
// counts as A and Back as B), and the other way round.
std::optional<PadButton> padButtonFor(Uint8 button);
Uint8 sdlButtonFor(PadButton button);
// The key a game controller button stands for, if any.
std::optional<Key> keyForButton(Uint8 button);

}  // namespace eng::sdl
