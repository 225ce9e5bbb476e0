#include "app/level_autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/autopilot_steering.h"
#include "app/endless_autopilot.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/query.h"
#include "game/core/tags.h"
#include "game/level/level_player_manager.h"

namespace app {

using eng::Vec3;

namespace {

constexpr float kLookAhead = 1.1f;  // how far along the road it reads the road's direction
constexpr Passing kPassing{-0.8f, 5.5f, 0.3f, 0.2f};
constexpr float kKerbMargin = 0.12f;  // kept from the inner edge of a kerb
constexpr int kLongestPress = 18;     // frames a key is held before it is let go once
constexpr int kLookAtResult = 60;     // frames it looks at a result panel before going on

const std::vector<Vec3>* meshOf(const eng::GameObject* o) {
  auto* f = o ? o->get<eng::MeshFilter>() : nullptr;
  return f && f->mesh ? &f->mesh->vertices() : nullptr;
}

// A drawn piece of road: its asphalt strip and the kerb either side, row by row.
std::vector<LevelAutopilot::Row> rowsOf(const eng::GameObject& root) {
  std::vector<LevelAutopilot::Row> rows;
  auto* surface = root.findChild("Surface");
  if (!surface) return rows;
  auto* asphalt = surface->findChild("Asphalt");
  auto* kerbL = surface->findChild("KerbL");
  auto* kerbR = surface->findChild("KerbR");
  auto *road = meshOf(asphalt), *l = meshOf(kerbL), *r = meshOf(kerbR);
  if (!road || !l || !r || l->size() != road->size() || r->size() != road->size()) return rows;
  for (size_t i = 0; i + 1 < road->size(); i += 2) {
    Vec3 a = asphalt->transformPoint((*road)[i]), b = asphalt->transformPoint((*road)[i + 1]);
    Vec3 mid = (a + b) * 0.5f;
    // Inner edges of the kerbs: the second vertex of each of their rows.
    Vec3 li = kerbL->transformPoint((*l)[i + 1]), ri = kerbR->transformPoint((*r)[i + 1]);
    rows.push_back({mid, eng::distance(li, mid), eng::distance(ri, mid)});
  }
  return rows;
}

// The stones and road blocks on a piece, with how wide each is drawn.
std::vector<LevelAutopilot::Obstacle> obstaclesOf(const eng::GameObject& root) {
  std::vector<LevelAutopilot::Obstacle> out;
  auto* props = root.findChild("Props");
  if (!props) return out;
  for (auto* o : props->children()) {
    if (o->tag != game::tags::Stone && o->tag != game::tags::Platform) continue;
    float half = 0.35f;
    if (auto* sr = o->get<eng::SpriteRenderer>()) half = sr->drawSize().x * 0.5f;
    out.push_back({o->ref(), half});
  }
  return out;
}

}  // namespace

LevelAutopilot::LevelAutopilot() : passing_(kPassing) {}

// The drawn pieces of road, oldest first. Laid pieces stay where they are, so
// the rows are read again only when the set of pieces changes.
const std::vector<LevelAutopilot::Row>& LevelAutopilot::visibleRoad(eng::World& w) {
  // Whether a piece is still where it was read. A UI root's place follows the
  // screen, but it carries no road, so where it is never matters.
  auto inPlace = [](Piece& p, eng::GameObject* root) {
    if (root->isUi || p.stamp == root->placeStamp()) return true;
    if (!(p.position == root->position() && p.scale == root->localScale())) return false;
    p.stamp = root->placeStamp();  // set again to where it was
    return true;
  };
  // The same roots as when the pieces were read (none destroyed, so each is
  // still there), each where it was: the rows stand. A root without road or
  // obstacles (the car) would read the same wherever it has gone: it is read
  // again where it is, and only which pieces are shown is looked at again.
  if (w.rootsVersion() == rootsVersion_) {
    bool reread = false, same = true;
    for (size_t i = 0; same && i < pieces_.size(); ++i) {
      Piece& p = pieces_[i];
      eng::GameObject* root = p.raw;
      if (inPlace(p, root)) continue;
      same = p.rows.empty() && p.obstacles.empty() && !root->findChild("Surface") && !root->findChild("Props");
      if (same) p = Piece{std::move(p.root), root, root->position(), root->localScale(), root->placeStamp(), {}, {}};
      reread = reread || same;
    }
    if (same && !reread) return rows_;
    if (same) return shownRows();
  }
  rootsVersion_ = w.rootsVersion();
  std::vector<eng::GameObject*> roots = w.roots();
  auto unchanged = [&](Piece& p, eng::GameObject* root) { return p.root.get() == root && inPlace(p, root); };
  bool same = roots.size() == pieces_.size();
  for (size_t i = 0; same && i < roots.size(); ++i) same = unchanged(pieces_[i], roots[i]);
  if (same) return rows_;
  std::vector<Piece> seen;
  for (auto* root : roots) {
    Piece* known = nullptr;
    for (auto& p : pieces_)
      if (unchanged(p, root)) known = &p;
    seen.push_back(known ? std::move(*known)
                         : Piece{root->ref(), root, root->position(), root->localScale(), root->placeStamp(),
                                 rowsOf(*root), obstaclesOf(*root)});
  }
  pieces_ = std::move(seen);
  shownChanged_ = true;
  return shownRows();
}

const std::vector<LevelAutopilot::Row>& LevelAutopilot::shownRows() {
  for (auto& p : pieces_) {
    const bool shown = !p.rows.empty() && p.raw->activeInHierarchy();
    shownChanged_ = shownChanged_ || shown != p.shown;
    p.shown = shown;
  }
  if (!shownChanged_) return rows_;
  shownChanged_ = false;
  rows_.clear();
  for (auto& p : pieces_)
    if (p.shown) rows_.insert(rows_.end(), p.rows.begin(), p.rows.end());
  return rows_;
}

int LevelAutopilot::steer(eng::World& w) {
  auto* car = game::LevelPlayerManager::inst.get();
  auto* cam = w.system<eng::RenderSystem>().mainCamera();
  if (!car || !cam || car->isGameOver || car->isLevelComplete) return 0;
  const std::vector<Row>& rows = visibleRoad(w);
  if (rows.size() < 2) return 0;
  const Vec3 carPos = car->object().position();
  size_t nearest = 0;
  float best = 1e9f;
  for (size_t i = 0; i < rows.size(); ++i) {
    float d = (rows[i].centre - carPos).sqrMagnitude();
    if (d < best) best = d, nearest = i;
  }
  size_t aim = nearest;
  float walked = 0;
  while (aim + 1 < rows.size() && walked < kLookAhead) {
    walked += eng::distance(rows[aim].centre, rows[aim + 1].centre);
    ++aim;
  }
  const Vec3 carUp = car->object().up();
  Vec3 along = (aim > nearest ? rows[aim].centre - rows[nearest].centre : carUp).normalized();
  Vec3 across{along.y, -along.x, 0};  // to the right of the road
  float carHalf = carHalfAcross(carUp, across);
  const Row& here = rows[nearest];
  // The free road where the car is, less the car and a margin: -leftRoom .. +rightRoom.
  float leftRoom = std::max(0.05f, here.leftFree - carHalf - kKerbMargin);
  float rightRoom = std::max(0.05f, here.rightFree - carHalf - kKerbMargin);
  float carSide = eng::dot(carPos - here.centre, across);

  // The obstacles in view, where they are and how wide.
  const eng::CameraView view = cam->viewportView();
  std::vector<Sighting> inSight;
  for (auto& piece : pieces_)
    for (auto& ob : piece.obstacles)
      if (auto* o = ob.object.get(); o && o->activeInHierarchy() && inView(view, o->position()))
        inSight.push_back({o, o->position(), ob.halfWidth});
  float want = passing_.lineAround(inSight, {carPos, along, across, carSide, leftRoom, rightRoom});
  return turnToward(along, carUp, carSide, want);
}

void LevelAutopilot::holdKeys(eng::Input& input, int direction) {
  // A long press turns faster and faster: let go for a frame now and then.
  if (direction != 0 && direction == hands_.held() && ++heldFrames_ >= kLongestPress) direction = 0;
  if (direction != hands_.held()) heldFrames_ = 0;
  hands_.hold(input, direction);
}

void LevelAutopilot::frame(eng::World& w, eng::Input& input) {
  if (hands_.releasePress(input)) return;
  holdKeys(input, steer(w));
  if (!hands_.timeToLook()) return;
  for (const char* control : {"adCloseBtn", "lPlayBtn"})
    if (hands_.tapIfShown(w, input, control)) return;
  // A result panel is read for a moment before its button is pressed.
  bool result = eng::ui::findControl(w, "nextLevelBtn") || eng::ui::findControl(w, "levelRetryBtn");
  if (!result) {
    resultSeenAt_ = 0;
    return;
  }
  if (resultSeenAt_ == 0) resultSeenAt_ = w.clock.frame;
  if (w.clock.frame - resultSeenAt_ < kLookAtResult) return;
  for (const char* control : {"nextLevelBtn", "levelRetryBtn"})
    if (hands_.tapIfShown(w, input, control)) return;
}

void LevelAutopilot::stop(eng::Input& input) {
  heldFrames_ = 0;
  hands_.letGo(input);
}

GameAutopilot::GameAutopilot()
    : endless_(std::make_unique<EndlessAutopilot>()), level_(std::make_unique<LevelAutopilot>()) {}

GameAutopilot::~GameAutopilot() = default;

void GameAutopilot::frame(eng::World& world, eng::Input& input) {
  int scene = world.activeSceneIndex();
  if (scene != scene_) {
    // What the other player held belongs to a scene that is gone.
    if (scene_ == 1)
      level_->stop(input);
    else if (scene_ >= 0)
      endless_->stop(input);
    scene_ = scene;
  }
  (scene == 1 ? level_ : endless_)->frame(world, input);
}

void GameAutopilot::stop(eng::Input& input) {
  endless_->stop(input);
  level_->stop(input);
}

}  // namespace app
