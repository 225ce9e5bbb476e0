#pragma once
// What the sound component and the launch splash, which sit below the endless
// scene's screens, ask of the home screen: the endless scene's UIManager fills in
// the entries while it lives; an empty entry does nothing (no home screen is up).
#include <functional>

#include "engine/core/resources.h"

namespace game {

struct HomeScreenHooks {
  // Put a switch's picture on its button.
  std::function<void(const eng::SpriteRef&)> showMusic;
  std::function<void(const eng::SpriteRef&)> showVibrate;
  // Light the daily spin button when a spin is due.
  std::function<void()> checkDailySpin;

  static HomeScreenHooks& get();
};

}  // namespace game
