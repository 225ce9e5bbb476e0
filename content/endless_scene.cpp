/*
 * Assembles the scene in order: the world first, because the UI takes it, then the UI, because the
 * splash needs its canvas.
 */
#include "content/endless_scene.h"

#include "content/ads_content.h"
#include "content/save_notice.h"
#include "content/share_notice.h"
#include "content/splash_ui.h"

namespace content {

void buildEndlessScene(eng::World& w) {
  EndlessWorld world = buildEndlessWorld(w);
  buildEndlessUi(w, world);
  if (auto* canvas = w.find("Canvas")) buildSplash(w, *canvas);
  buildAdsManager(w);
  buildSaveNotice(w);
  buildShareNotice(w);
}

}  // namespace content
