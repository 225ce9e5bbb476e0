#include "game/ads/ad_countdown.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/rect_transform.h"

namespace game {

namespace {
// How far the car weaves either side of the centre line: it stays on the asphalt.
constexpr double kWeave = 48;
}  // namespace

std::string AdCountdown::caption(double secondsLeft) {
  if (secondsLeft <= 0) return "Reward earned!";
  // Whole seconds, rounded up: "Reward in 1" until the very end. A reward further
  // off than an int can count (an --ads setting may ask for one) shows the largest count.
  const double whole = std::min(std::ceil(secondsLeft - 1e-9), double(std::numeric_limits<int>::max()));
  return "Reward in " + std::to_string(static_cast<int>(whole));
}

void AdCountdown::onUpdate() {
  double left = ad.secondsLeft();
  if (auto* t = label.get()) t->text = caption(left);
  if (auto* bar = progress.get())
    bar->fillAmount = ad.rewardSeconds > 0 ? static_cast<float>(1 - left / ad.rewardSeconds) : 1.0f;
  if (auto* c = car.get()) {
    double t = ad.now ? ad.now() - ad.shownAt : 0;
    if (auto* rt = c->get<eng::ui::RectTransform>())
      rt->anchoredPosition.x = static_cast<float>(std::sin(t * 2.2) * kWeave);
    c->setLocalEulerAngles({0, 0, static_cast<float>(-std::cos(t * 2.2) * 16)});
  }
}

}  // namespace game
