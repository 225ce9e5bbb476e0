/*
 * Reads the chosen car number from the settings store, builds picture paths from it and puts a
 * car's look on an object. The badge path extends the sprite path, so a change of folder moves
 * both.
 */
#include "game/core/cars.h"

#include "engine/platform/settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/core/keys.h"

namespace game {

int selectedCar(int carsOnOffer) {
  int car = eng::Settings::get().getInt(keys::MasterSelectItem, defaults::MasterSelectItem);
  return car >= 0 && car < carsOnOffer ? car : 0;
}

std::string carSpritePath(int car) { return "Sprite/Car/" + std::to_string(car); }

std::string carThumbnailPath(int car) { return carSpritePath(car) + "-thum"; }

void dressCar(eng::GameObject& car, int n, const std::vector<eng::Gradient>& trails) {
  if (auto* sr = car.get<eng::SpriteRenderer>()) sr->sprite = eng::Resources::get().sprite(carSpritePath(n));
  // With three gradients, n = 3 stops here: the sprite has already changed, the trails have not.
  if (n < 0 || static_cast<size_t>(n) >= trails.size()) return;
  for (size_t c : {1u, 2u}) {
    auto* child = car.child(c);
    if (auto* trail = child ? child->get<eng::TrailRenderer>() : nullptr) trail->colorGradient = trails[size_t(n)];
  }
}

}  // namespace game
