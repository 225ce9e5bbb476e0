// The art gallery scene (see gallery.h), laid out on the game's canvas from
// the top: a title, the world strip, cards of art (pickups and obstacles with
// the textures, car badges, icons, UI art, splash / wheel / particles), and the
// text styles beside the widgets at the bottom.
#include "content/gallery.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/canvas_size.h"
#include "content/ui_kit.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/ui.h"

namespace content {

using namespace eng;
namespace kp = kit::palette;

namespace {

constexpr float kCanvasW = values::kCanvasSize.x, kMargin = 12, kInnerW = kCanvasW - 2 * kMargin;
// The world strip: canvas rows kWorldTop .. kWorldTop + kWorldH show the world
// through a camera of half height 6.4 (100 px per unit, the art's own scale).
constexpr float kWorldTop = 58, kWorldH = 176, kCameraHalfHeight = 6.4f;

// The world point under a canvas point: the camera looks at the canvas centre.
Vec3 worldAt(float canvasX, float canvasY) {
  const Vec2 centre = values::kCanvasSize * 0.5f;
  return {(canvasX - centre.x) / 100, (centre.y - canvasY) / 100, 0};
}
SpriteRef art(const std::string& path) { return Resources::get().sprite(path); }

// ---------------------------------------------------------------- world strip

// Moves its object round a figure of eight, so that its trail draws a ribbon.
class FigureEight : public Component {
 public:
  Vec3 centre{0, 0, 0};
  Vec2 radius{1, 0.4f};
  float speed = 2.2f;  // radians per second

  void onUpdate() override {
    angle_ += speed * static_cast<float>(world().clock.deltaTime);
    object().setPosition(centre + Vec3{radius.x * std::sin(angle_), radius.y * std::sin(2 * angle_), 0});
  }

 private:
  float angle_ = 0;
};

// A strip mesh along a centre line: vertex pairs across it, u across, v along in texture repeats.
std::shared_ptr<Mesh> stripMesh(const std::vector<Vec3>& centre, float from, float to, float repeat) {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vec3> verts;
  std::vector<Vec2> uvs;
  std::vector<int> tris;
  float along = 0;
  for (size_t i = 0; i < centre.size(); ++i) {
    Vec3 ahead = centre[std::min(i + 1, centre.size() - 1)] - centre[i > 0 ? i - 1 : 0];
    Vec3 side = Vec3{-ahead.y, ahead.x, 0}.normalized();  // to the left of the way it runs
    if (i > 0) along += (centre[i] - centre[i - 1]).magnitude();
    verts.push_back(centre[i] + side * from);
    verts.push_back(centre[i] + side * to);
    uvs.push_back({0, along / repeat});
    uvs.push_back({1, along / repeat});
    if (i > 0) {
      int b = static_cast<int>(i - 1) * 2;
      tris.insert(tris.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
    }
  }
  mesh->setVertices(std::move(verts));
  mesh->setUVs(std::move(uvs));
  mesh->setTriangles(std::move(tris));
  return mesh;
}

void meshObject(World& w, GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh, const char* texture,
                Vec2 repeat, int order) {
  auto& o = w.create(name, &parent);
  o.add<MeshFilter>().mesh = std::move(mesh);
  auto& r = o.add<MeshRenderer>();
  r.material.texture = art(texture);
  r.material.textureWorldSize = repeat;
  r.sortingOrder = order;
}

SpriteRenderer& spriteObject(World& w, GameObject& parent, const std::string& name, const std::string& path, Vec3 at,
                             float degrees, float scale, int order) {
  auto& o = w.create(name, &parent);
  o.setPosition(at);
  o.setLocalEulerAngles({0, 0, degrees});
  o.setLocalScale(scale);
  return o.add<SpriteRenderer>(art(path), order);
}

void buildWorldStrip(World& w) {
  auto& cam = w.create("Main Camera");
  cam.tag = "MainCamera";
  auto& camera = cam.add<Camera>();
  camera.orthographicSize = kCameraHalfHeight;
  camera.backgroundColor = Color::hex(0x1F2A44);
  cam.setPosition({0, 0, -10});

  auto& root = w.create("World");
  const float top = worldAt(0, kWorldTop).y, bottom = worldAt(0, kWorldTop + kWorldH).y;
  const float mid = (top + bottom) * 0.5f;

  // Grass under everything: one quad, its texture repeating every 1.28 units.
  auto grass = std::make_shared<Mesh>();
  grass->setVertices({{-3.6f, top, 0}, {3.6f, top, 0}, {3.6f, bottom, 0}, {-3.6f, bottom, 0}});
  const float g = 1.28f;
  grass->setUVs({{-3.6f / g, -top / g}, {3.6f / g, -top / g}, {3.6f / g, -bottom / g}, {-3.6f / g, -bottom / g}});
  grass->setTriangles({0, 1, 2, 0, 2, 3});
  meshObject(w, root, "Grass", grass, "Sprite/Grass", {g, g}, 0);

  // A winding road across the strip with kerbs on both sides.
  std::vector<Vec3> line;
  auto roadY = [&](float x) { return mid + 0.16f * std::sin(x * 1.3f); };
  for (int i = 0; i <= 48; ++i) {
    float x = -3.7f + 7.4f * static_cast<float>(i) / 48;
    line.push_back({x, roadY(x), 0});
  }
  const float half = 0.42f, kerb = 0.13f;
  meshObject(w, root, "Road", stripMesh(line, -half, half, 1.2f), "Sprite/Road", {1.2f, 1.2f}, 2);
  meshObject(w, root, "KerbL", stripMesh(line, half, half + kerb, 0.8f), "Sprite/RoadEdge", {kerb, 0.8f}, 3);
  meshObject(w, root, "KerbR", stripMesh(line, -half - kerb, -half, 0.8f), "Sprite/RoadEdge", {kerb, 0.8f}, 3);

  // The six cars nose to tail along the road, turned to follow it; pickups between them.
  for (int i = 0; i < 6; ++i) {
    float x = -2.95f + 1.18f * static_cast<float>(i);
    float slope = 0.16f * 1.3f * std::cos(x * 1.3f);
    float heading = std::atan(slope) * 180.0f / 3.14159265f - 90;  // the art points up
    spriteObject(w, root, "Car" + std::to_string(i), "Sprite/Car/" + std::to_string(i), {x, roadY(x), 0}, heading,
                 0.62f, 10);
    if (i < 5) {
      float cx = x + 0.8f;
      // Under the next car's bumper: draw order puts the coin beneath it.
      spriteObject(w, root, "Coin" + std::to_string(i), "Sprite/Coin", {cx, roadY(cx) + 0.04f, 0}, 0, 0.36f, 9);
    }
  }
  // On the verges: a stone, a barrier turned a little, and cones tinted by the sprite colour.
  spriteObject(w, root, "Stone", "Sprite/Stone/1", worldAt(40, kWorldTop + 24), 20, 0.42f, 5);
  spriteObject(w, root, "Barrier", "Sprite/Block/0", worldAt(612, kWorldTop + 158), -8, 0.5f, 5);
  spriteObject(w, root, "Cones", "Sprite/Block/1", worldAt(680, kWorldTop + 22), 0, 0.5f, 5).color = Color(0.75f, 1,
                                                                                                           0.75f, 1);

  // A trail with a colour gradient, left by an object that loops over the road.
  auto& head = w.create("TrailHead", &root);
  auto& loop = head.add<FigureEight>();
  loop.centre = worldAt(kCanvasW / 2, kWorldTop + 88);
  loop.radius = {1.7f, 0.55f};
  head.setPosition(loop.centre);
  auto& trail = head.add<TrailRenderer>();
  trail.time = 0.9f;
  trail.startWidth = 0.14f;
  trail.endWidth = 0.02f;
  trail.minVertexDistance = 0.04f;
  trail.colorGradient.keys = {
      {0, Color::hex(0xFFE680)}, {0.5f, Color::hex(0xFF8A3D, 0.85f)}, {1, Color::hex(0xE8423F, 0)}};
  trail.sortingOrder = 11;

  // Sparks rising from the left verge.
  auto& sparks = w.create("Sparks", &root);
  sparks.setPosition(worldAt(48, kWorldTop + 150));
  auto& fx = sparks.add<ParticleEffect>();
  fx.sprite = art("Sprite/Particle/spark");
  fx.loop = true;
  fx.rate = 24;
  fx.duration = 1;
  fx.lifetime = {0.6f, 1.1f};
  fx.startSpeed = {0.4f, 0.9f};
  fx.direction = 80;
  fx.spreadAngle = 50;
  fx.startSize = {0.16f, 0.3f};
  fx.endSizeFactor = 0.4f;
  fx.startColorA = Color::hex(0xFFE680);
  fx.startColorB = Color(1, 1, 1, 1);
  fx.sortingOrder = 12;
}

// ---------------------------------------------------------------- UI helpers

// A UI object at an offset from its parent's top-left corner.
GameObject& place(GameObject& parent, const std::string& name, Vec2 topLeft, Vec2 size) {
  return kit::node(parent.world(), parent, name, kit::anchor::TopLeft, topLeft, size);
}

// A white card with a caption tab over its top edge; returns the card.
GameObject& section(GameObject& canvas, const std::string& name, const std::string& caption, Vec2 topLeft, Vec2 size,
                    Color color = kp::Card) {
  auto& card = place(canvas, name, topLeft, size);
  kit::card(card, color, 22).raycastTarget = false;
  auto& tab = place(card, "Caption", {14, -11}, {0, 24});
  auto& chip = kit::card(tab, kp::Gold, 12, false);
  chip.raycastTarget = false;
  auto& text = kit::label(tab, caption, 16, kp::Ink, false);
  text.align = TextAlign::Center;
  // The tab is as wide as its caption (a measured guess: the canvas has no layout pass).
  tab.get<ui::RectTransform>()->sizeDelta.x = 18 + 10.5f * static_cast<float>(caption.size());
  return card;
}

// Pictures in a row, each at its own aspect and the row's height, spread evenly
// over the width (shrunk together when they would not fit).
void pictureRow(GameObject& parent, const std::string& name, const std::vector<std::string>& paths, float y,
                float height, float x = 14, float width = kInnerW - 28) {
  std::vector<float> widths;
  float total = 0;
  for (const auto& p : paths) {
    SpriteRef s = art(p);
    float aspect = s && s->height > 0 ? s->width / s->height : 1;
    widths.push_back(height * aspect);
    total += widths.back();
  }
  const float minGap = 8;
  float scale = std::min(1.0f, (width - minGap * static_cast<float>(paths.size() - 1)) / std::max(total, 1.0f));
  float gap = paths.size() > 1 ? (width - total * scale) / static_cast<float>(paths.size() - 1) : 0;
  float at = x;
  for (size_t i = 0; i < paths.size(); ++i) {
    float wd = widths[i] * scale, ht = height * scale;
    auto& o = place(parent, name + std::to_string(i), {at, y + (height - ht) * 0.5f}, {wd, ht});
    kit::picture(o, paths[i]);
    at += wd + gap;
  }
}

// ---------------------------------------------------------------- the cards

void buildArtCards(GameObject& canvas, float& y) {
  auto& road = section(canvas, "PickupsCard", "PICKUPS, OBSTACLES, TEXTURES", {kMargin, y}, {kInnerW, 158});
  pictureRow(road, "Pickup",
             {"Sprite/Coin", "Sprite/Stone/0", "Sprite/Stone/1", "Sprite/Stone/2", "Sprite/Block/0", "Sprite/Block/1"},
             16, 64);
  pictureRow(road, "Texture",
             {"Sprite/Road", "Sprite/Grass", "Sprite/RoadEdge", "Sprite/Level/finish", "Sprite/Level/flag",
              "Sprite/Level/pennant"},
             88, 58, 40, kInnerW - 80);
  y += 158 + 18;

  auto& cars = section(canvas, "CarsCard", "CAR BADGES", {kMargin, y}, {kInnerW, 110});
  std::vector<std::string> thumbs;
  thumbs.reserve(6);
  for (int i = 0; i < 6; ++i) thumbs.push_back("Sprite/Car/" + std::to_string(i) + "-thum");
  pictureRow(cars, "Badge", thumbs, 13, 86);
  y += 110 + 18;

  // Icons are white glyphs: each on a coloured disc, as the game shows them.
  static const char* kIcons[] = {"play",   "pause",     "musicOn",  "musicOff",  "vibrateOn", "vibrateOff", "home",
                                 "retry",  "store",     "settings", "dailySpin", "moreGames", "earnCoins",  "levelMode",
                                 "rate",   "close",     "back",     "next",      "video",     "lock",       "check",
                                 "trophy", "coinSmall", "share",    nullptr};
  static const Color kDiscs[] = {kp::Green, kp::Blue, kp::Orange, kp::Purple, kp::Red, Color::hex(0x2AA7A0)};
  auto& icons = section(canvas, "IconsCard", "ICONS", {kMargin, y}, {kInnerW, 130});
  const float disc = 50, step = (kInnerW - 28 - disc) / 11;
  for (int i = 0; kIcons[i]; ++i) {
    const int column = i % 12, row = i / 12;
    float x = 14 + step * static_cast<float>(column), top = 16 + 58 * static_cast<float>(row);
    auto& d = place(icons, std::string("Icon_") + kIcons[i], {x, top}, {disc, disc});
    kit::card(d, kDiscs[i % 6], disc / 2, false).raycastTarget = false;
    auto& glyph = kit::fill(icons.world(), d, "Glyph", 7);
    kit::picture(glyph, std::string("Sprite/Slicing/") + kIcons[i]);
  }
  // The round button art closes the second row.
  auto& round = place(icons, "buttonRound", {14 + step * 11, 16 + 58}, {disc, disc});
  kit::picture(round, "Sprite/UI/buttonRound");
  y += 130 + 18;

  auto& uiArt = section(canvas, "UiArtCard", "UI ART", {kMargin, y}, {kInnerW, 140});
  pictureRow(uiArt, "Button",
             {"Sprite/UI/button", "Sprite/UI/buttonBlue", "Sprite/UI/buttonOrange", "Sprite/UI/panel",
              "Sprite/UI/gameIcon", "Sprite/UI/appIcon"},
             14, 56);
  kit::picture(place(uiArt, "Ribbon", {14, 80}, {214, 50}), "Sprite/UI/ribbon");
  kit::picture(place(uiArt, "Logo", {kInnerW - 14 - 146, 78}, {146, 55}), "Sprite/UI/logo");
  // The progress bar with its fill over it, as the level's progress shows it.
  auto& bar = place(uiArt, "ProgressBar", {242, 94}, {kInnerW - 242 - 146 - 28, 22});
  kit::picture(bar, "Sprite/UI/progressBar", false);
  auto& fill = kit::picture(kit::fill(uiArt.world(), bar, "ProgressFill"), "Sprite/UI/progressFill", false);
  fill.type = ui::ImageType::Filled;
  fill.fillAmount = 0.6f;
  y += 140 + 18;

  auto& misc = section(canvas, "SplashCard", "SPLASH, WHEEL, PARTICLES", {kMargin, y}, {kInnerW, 110});
  auto& car = place(misc, "SplashCar", {14, 8}, {96, 96});
  kit::picture(car, "Sprite/Splash/car");
  // The white spinner on the splash's blue.
  auto& spinBack = place(misc, "SpinnerBack", {122, 16}, {80, 80});
  kit::card(spinBack, kp::Blue, 40, false).raycastTarget = false;
  kit::picture(kit::fill(misc.world(), spinBack, "Spinner", 8), "Sprite/Splash/spinner");
  // The wheel as the daily spin puts it together: hub on the centre, pointer over the top edge.
  auto& wheel = place(misc, "Wheel", {222, 12}, {88, 88});
  kit::picture(wheel, "Sprite/Wheel/wheel");
  kit::picture(kit::node(misc.world(), wheel, "Center", kit::anchor::Center, {0, 0}, {28, 28}), "Sprite/Wheel/center");
  kit::picture(kit::node(misc.world(), wheel, "Pointer", kit::anchor::Top, {0, -6}, {24, 32}), "Sprite/Wheel/pointer");
  // Particles are white or soft: shown on a dark pill.
  auto& dark = place(misc, "ParticleBack", {330, 12}, {kInnerW - 344, 86});
  kit::card(dark, Color::hex(0x1F2A44), 20, false).raycastTarget = false;
  pictureRow(dark, "Particle",
             {"Sprite/Particle/spark", "Sprite/Particle/smoke", "Sprite/Particle/fire", "Sprite/Particle/confetti",
              "Sprite/Particle/star", "Sprite/Particle/dot"},
             19, 48, 12, kInnerW - 344 - 24);
  // White particle art is meant to be tinted: confetti and star as the celebration shows them.
  if (auto* confetti = misc.world().find("Particle3")) confetti->get<ui::Image>()->color = Color::hex(0xFF6FB5);
  if (auto* star = misc.world().find("Particle4")) star->get<ui::Image>()->color = kp::Gold;
  y += 110 + 18;
}

void buildTextCard(GameObject& canvas, Vec2 at, Vec2 size) {
  auto& card = section(canvas, "TextCard", "TEXT", at, size, Color::hex(0x2B3A5E));
  float y = 14;
  auto line = [&](const std::string& name, float h) -> GameObject& {
    auto& o = place(card, name, {14, y}, {size.x - 28, h});
    y += h + 4;
    return o;
  };
  kit::label(line("Score", 52), "128", 48);  // the run's score: bold white, outlined
  kit::label(line("Gold", 34), "+50 COINS", 28, kp::Gold);
  auto& chip = line("InkChip", 32);
  kit::card(chip, kp::Card, 10, false).raycastTarget = false;
  kit::label(chip, "Ink on a white card", 22, kp::Ink, false);
  auto& regular = kit::label(line("Regular", 26), "Regular weight, left", 20, Color(1, 1, 1, 0.92f), false);
  regular.bold = false;
  regular.align = TextAlign::Left;
  auto& right = kit::label(line("Right", 26), "right aligned", 20, Color::hex(0x9CC8F0), false);
  right.align = TextAlign::Right;
  auto& wrapped = kit::label(line("Wrapped", 50), "A longer line wraps onto a second one inside its box", 19,
                             Color(1, 1, 1, 1), false);
  wrapped.bold = false;
  wrapped.shadowColor = Color(0, 0, 0, 0.35f);
  wrapped.shadowOffset = {0, 2};
}

void buildWidgetCard(GameObject& canvas, Vec2 at, Vec2 size) {
  auto& card = section(canvas, "WidgetCard", "WIDGETS", at, size);
  World& w = canvas.world();
  const float inner = size.x - 28;

  // Buttons: a live one and one that is not interactable (drawn greyed).
  ui::button(card, "galleryButton", ui::at(ui::TopLeft, {14, 16}, {inner * 0.5f - 5, 52}),
             {.color = kp::Green, .cornerRadius = 20, .label = "BUTTON", .fontSize = 24}, [] {});
  auto& locked = ui::button(card, "galleryLockedButton",
                            ui::at(ui::TopLeft, {14 + inner * 0.5f + 5, 16}, {inner * 0.5f - 5, 52}),
                            {.color = kp::Blue, .cornerRadius = 20, .label = "LOCKED", .fontSize = 24}, [] {});
  locked.interactable = false;

  // A button from the art, with a caption as the screens use them.
  kit::textButton(w, card, "galleryArtButton", kit::anchor::TopLeft, {14, 76}, {inner * 0.5f - 5, 60},
                  "Sprite/UI/buttonOrange", "ART", [] {});
  // A canvas group at 40 % alpha over the same kind of button.
  auto& faded = place(card, "galleryFadedGroup", {14 + inner * 0.5f + 5, 76}, {inner * 0.5f - 5, 60});
  ui::group(faded, 0.4f);
  kit::textButton(w, faded, "galleryFadedButton", kit::anchor::TopLeft, {0, 0}, {inner * 0.5f - 5, 60},
                  "Sprite/UI/buttonOrange", "ALPHA 40%", [] {});

  // A slider with a handle, and a progress bar (a slider that takes no presses).
  ui::slider(card, "gallerySlider", ui::at(ui::TopLeft, {24, 152}, {inner - 20, 26}),
             {.handle = true, .handleSize = 36, .value = 0.65f});
  ui::slider(card, "galleryProgress", ui::at(ui::TopLeft, {14, 194}, {inner * 0.5f - 5, 20}),
             {.fill = kp::Orange, .value = 0.35f, .interactable = false});

  // Raw images: the coin repeated three times across, and the middle of the wheel.
  ui::rawImage(card, "galleryRawTiled", ui::at(ui::TopLeft, {14 + inner * 0.5f + 5, 186}, {96, 32}), art("Sprite/Coin"))
      .uvRect = {0, 0, 3, 1};
  ui::rawImage(card, "galleryRawCrop", ui::at(ui::TopLeft, {14 + inner - 48, 178}, {48, 48}), art("Sprite/Wheel/wheel"))
      .uvRect = {0.25f, 0.25f, 0.5f, 0.5f};

  // What the last row is.
  const Color note = Color::hex(0x6B7080);
  kit::label(place(card, "NoteProgress", {14, 232}, {inner * 0.5f - 5, 20}), "progress bar", 14, note, false);
  kit::label(place(card, "NoteTiled", {14 + inner * 0.5f + 5, 232}, {96, 20}), "tiled", 14, note, false);
  kit::label(place(card, "NoteCrop", {14 + inner - 56, 232}, {64, 20}), "cropped", 14, note, false);
}

void buildGalleryUi(World& w) {
  auto& canvas = ui::canvas(w, "GalleryCanvas");
  auto& title = place(canvas, "Title", {16, 8}, {440, 44});
  kit::label(title, "SKIVO ART GALLERY", 32).align = TextAlign::Left;
  auto& sub = place(canvas, "Subtitle", {440, 14}, {264, 34});
  auto& subText = kit::label(sub, "sprites, text, widgets", 18, Color(1, 1, 1, 0.7f), false);
  subText.align = TextAlign::Right;

  auto& worldTag = place(canvas, "WorldCaption", {16, kWorldTop + 6}, {330, 24});
  kit::card(worldTag, Color(0.07f, 0.08f, 0.12f, 0.6f), 12, false).raycastTarget = false;
  kit::label(worldTag, "WORLD: mesh, sprites, trail, particles", 14, Color(1, 1, 1, 0.95f), false);

  float y = kWorldTop + kWorldH + 18;
  buildArtCards(canvas, y);
  const float bottom = values::kCanvasSize.y - kMargin, h = bottom - y, half = (kInnerW - 12) * 0.5f;
  buildTextCard(canvas, {kMargin, y}, {half, h});
  buildWidgetCard(canvas, {kMargin + half + 12, y}, {half, h});
}

}  // namespace

void buildGalleryScene(World& w) {
  buildWorldStrip(w);
  buildGalleryUi(w);
}

}  // namespace content
