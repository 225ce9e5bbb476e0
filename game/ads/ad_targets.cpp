/*
 * Holds the one shared AdTargets, created empty on first use.
 */
#include "game/ads/ad_targets.h"

namespace game {

AdTargets& AdTargets::get() {
  static AdTargets targets;
  return targets;
}

}  // namespace game
