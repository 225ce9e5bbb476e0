/*
 * Fills the runtime's tables: the store host is set first, then the templates are registered, then
 * three scenes are each tied to an index, a name and a builder.
 */
#include "content/register.h"

#include "content/economy_screens.h"
#include "content/endless_scene.h"
#include "content/endless_templates.h"
#include "content/gallery.h"
#include "content/level_scene.h"
#include "content/level_templates.h"
#include "content/more_games_panel.h"
#include "content/values.h"
#include "engine/core/world.h"
#include "game/core/scenes.h"
#include "game/ui/store_link.h"

namespace content {

// Declared by hand, so the definition must keep this name and signature inside namespace content
// or the link fails.
void registerCountdownTemplate();

void registerContent() {
  game::storeHost() = values::kStoreHost;
  registerEndlessTemplates();
  registerCountdownTemplate();
  registerLevelTemplates();
  registerStoreScreen();
  registerNotEnoughCoinDialog();
  registerDailySpin();
  registerMoreGamesTemplates();
  eng::World::registerScene(game::scenes::kEndless, "Endless", buildEndlessScene);
  eng::World::registerScene(kLevelSceneIndex, kLevelSceneName, buildLevelScene);
  eng::World::registerScene(kGalleryScene, kGallerySceneName, buildGalleryScene);
}

}  // namespace content
