#pragma once
// Places stones, road blocks and coins at the head of the road, moves the
// background through its palette as the score rises, and grows road blocks as
// the run gets longer.
#include <vector>

#include "engine/core/engine.h"
#include "game/endless/placement_table.h"
#include "game/run/background_steps.h"

namespace game {

class GameManager : public eng::Component, public BackgroundSteps {
 public:
  static eng::Ref<GameManager> inst;

  eng::Ref<eng::GameObject> tunel;  // the road head; its child 2 holds the spawn points
  eng::Template coin;
  eng::Template stone;   // at spawn point 2
  eng::Template stoneL;  // at spawn point 0
  eng::Template stoneR;  // at spawn point 1
  eng::Template roadBlock1;
  eng::Template roadBlock2;
  PlacementTable placement;  // what one call places where; set by content/endless_world.cpp
  eng::Ref<eng::GameObject> Obstacles;
  eng::Template pointPrefab;  // border collider point
  eng::Ref<eng::GameObject> pointsParent;
  // These two start at the values content/endless_world.cpp sets and move as the score rises.
  int sizeChangeScore = 0;  // the score at which road blocks grow next; doubles each time
  float scale = 0;          // the size new road blocks get
  float scaleStep = 0;      // what they grow by at each threshold; set by content/endless_world.cpp

  void onCreate() override;
  void onUpdate() override { ChangeBgColor(); }

  void ChangeBgColor();
  void GenerateDeficulty();
  void ChangeRoadBlockSize(eng::GameObject& go);
  void PausePlay();

 private:
  eng::GameObject* spawnPoint(int index) const;
  void place(const eng::Template& t, int point, bool obstacle);
  const eng::Template& templateOf(Piece piece) const;
};

// Grows road blocks: on every road-block template, it gives a new block the
// current road-block size when the block first runs, and keeps the block's art
// hidden until then, so that a block is never drawn at its template's size.
class OnDestroy : public eng::Component {
 public:
  void onCreate() override;  // hides the block's renderers
  void onStart() override;   // sizes the block, then shows them
};

}  // namespace game
