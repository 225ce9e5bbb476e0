// The art gallery scene: it shows every sprite under assets/, each kind of
// widget and world renderer, and draws as a full, many-coloured frame.
//
// SKIVO_GALLERY_PNG=FILE keeps the screenshot the test takes (docs/screens/gallery.png
// is made that way).
#include "content/gallery.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/render/mesh.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/ui.h"
#include "support/harness.h"
#include "support/shot_image.h"

namespace {

namespace fs = std::filesystem;

// Every sprite the assets folder holds, as resource paths.
std::set<std::string> spritesOnDisk() {
  std::set<std::string> paths;
  const fs::path root = SKIVO_ASSET_DIR;
  for (auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".svg")
      paths.insert(fs::relative(e.path(), root).replace_extension().generic_string());
  return paths;
}

// The sprites the scene's images, raw images and world renderers show.
std::set<std::string> spritesShown(eng::World& w) {
  std::set<std::string> shown;
  auto add = [&](const eng::SpriteRef& s) {
    if (s) shown.insert(s->path);
  };
  for (eng::GameObject* o : w.liveObjects()) {
    if (!o->activeInHierarchy()) continue;
    if (auto* i = o->get<eng::ui::Image>()) add(i->sprite);
    if (auto* r = o->get<eng::ui::RawImage>()) add(r->texture);
    if (auto* s = o->get<eng::SpriteRenderer>()) add(s->sprite);
    if (auto* m = o->get<eng::MeshRenderer>()) add(m->material.texture);
    if (auto* p = o->get<eng::ParticleEffect>()) add(p->sprite);
  }
  return shown;
}

class Gallery : public testing::Test {
 protected:
  void SetUp() override { dir_ = test::makeTempDir("skivo-gallery-"); }
  void TearDown() override { fs::remove_all(dir_); }
  static test::Harness::Config scene() {
    test::Harness::Config c;
    c.scene = content::kGalleryScene;
    c.ads.enabled = false;
    return c;
  }
  fs::path dir_;
};

TEST_F(Gallery, ShowsEverySpriteInTheAssets) {
  test::Harness h(scene());
  ASSERT_EQ(h.world().activeSceneIndex(), content::kGalleryScene);
  EXPECT_EQ(h.world().activeSceneName(), content::kGallerySceneName);
  std::set<std::string> onDisk = spritesOnDisk(), shown = spritesShown(h.world());
  ASSERT_GT(onDisk.size(), 60u) << "the assets folder was not found at " << SKIVO_ASSET_DIR;
  for (const auto& path : onDisk) EXPECT_TRUE(shown.count(path)) << path << " is not in the gallery";
  for (const auto& path : shown) EXPECT_TRUE(onDisk.count(path)) << path << " has no art file";
}

TEST_F(Gallery, HoldsEveryKindOfWidgetAndWorldRenderer) {
  test::Harness h(scene());
  h.seconds(1);  // the trail and the sparks need time to appear
  int buttons = 0, locked = 0, sliders = 0, texts = 0, raw = 0, faded = 0, trails = 0, particles = 0, meshes = 0;
  for (eng::GameObject* o : h.world().liveObjects()) {
    if (auto* b = o->get<eng::ui::Button>()) (b->interactable ? buttons : locked)++;
    sliders += o->get<eng::ui::Slider>() != nullptr;
    texts += o->get<eng::ui::Text>() != nullptr;
    raw += o->get<eng::ui::RawImage>() != nullptr;
    if (auto* g = o->get<eng::ui::CanvasGroup>()) faded += g->alpha > 0 && g->alpha < 1;
    if (auto* t = o->get<eng::TrailRenderer>()) trails += t->points().size() > 10;
    if (auto* p = o->get<eng::ParticleEffect>()) particles += p->particleCount() > 0;
    meshes += o->get<eng::MeshRenderer>() != nullptr;
  }
  EXPECT_GE(buttons, 2);
  EXPECT_GE(locked, 1);
  EXPECT_GE(sliders, 2);
  EXPECT_GE(texts, 8);
  EXPECT_GE(raw, 2);
  EXPECT_GE(faded, 1);
  EXPECT_EQ(trails, 1);
  EXPECT_EQ(particles, 1);
  EXPECT_GE(meshes, 3);
}

TEST_F(Gallery, DrawsAFullManyColouredFrame) {
  test::Harness h(scene());
  auto file = dir_ / "gallery.png";
  auto r = h.run("wait 1\nshot " + file.string());
  ASSERT_TRUE(r.ok) << r.error;
  test::ShotImage shot(file);
  ASSERT_TRUE(shot.ok()) << IMG_GetError();
  EXPECT_EQ(shot.width(), 720);
  EXPECT_EQ(shot.height(), 1280);
  // Art, text and widgets all over the frame: many colours, and no large stretch
  // of the frame left empty (each eighth of it from top to bottom has detail).
  EXPECT_GT(shot.distinctColours(), 2000u);
  for (int band = 0; band < 8; ++band)
    EXPECT_GT(shot.distinctColours(0, band * 160, 720, 160), 40u) << "band " << band << " is nearly flat";
  if (const char* keep = std::getenv("SKIVO_GALLERY_PNG"))
    fs::copy_file(file, keep, fs::copy_options::overwrite_existing);
}

}  // namespace
