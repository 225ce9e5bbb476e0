/*
 * Moves the camera's background towards the current palette colour and picks the next one when the
 * score allows.
 */
#include "game/run/background_steps.h"

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/core/saturating.h"

namespace game {

void BackgroundSteps::stepBackground(eng::World& world, int score) {
  if (bgColor.empty()) return;
  auto* cam = world.system<eng::RenderSystem>().mainCamera();
  if (!cam) return;
  // With a step of 50 and a threshold of 100, a score of 103 sets the next threshold to 153,
  // counted from the score itself.
  if (!colorChanged && score >= bgChangeScore) {
    colorChanged = true;
    colorNo += 1;
    if (colorNo > 5) colorNo = 0;
    bgChangeScore = saturatingAdd(score, bgChangeStep);  // a score at the top of the range stays there
  }
  const eng::Color target = bgColor[static_cast<size_t>(colorNo) % bgColor.size()];
  if (eng::colorsMatch(cam->backgroundColor, target)) {
    colorChanged = false;
    return;
  }
  cam->backgroundColor = eng::lerp(cam->backgroundColor, target, static_cast<float>(eng::Clock::kFixedStep));
}

}  // namespace game
