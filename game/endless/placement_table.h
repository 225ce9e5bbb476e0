#pragma once
// What the obstacle generator may put at the road head in one call: a table
// with one row per spawn point drawn, each row a list of choices drawn evenly.
#include <cstddef>
#include <vector>

namespace game {

// The pieces the generator places, one per template field of GameManager.
enum class Piece { None, Stone, StoneL, StoneR, RoadBlock1, RoadBlock2 };

// Where a choice puts its coin. Every coin but a lone one is dropped from the
// whole row when the call's drop draw says so.
enum class CoinRule {
  AtPoint,      // at coinPoint
  ByDraw,       // at P1 or P0, by a further draw
  LoneAtPoint,  // at coinPoint, with no obstacle, never dropped
};

struct PlacementChoice {
  Piece obstacle = Piece::None;  // None only with a lone coin
  int obstaclePoint = -1;        // the spawn point it goes to
  CoinRule coin = CoinRule::AtPoint;
  int coinPoint = -1;  // for AtPoint and LoneAtPoint
};

struct PlacementTable {
  std::vector<std::vector<PlacementChoice>> rows;  // row d: the choices when spawn point d is drawn
  std::vector<PlacementChoice> beyond;             // when the draw is past the last row
  int dropDraws = 0;                               // the drop draw is evenly 0 .. dropDraws - 1;
  int dropWhen = -1;                               // the value that drops the coins

  const std::vector<PlacementChoice>& row(int d) const {
    return d >= 0 && static_cast<std::size_t>(d) < rows.size() ? rows[static_cast<std::size_t>(d)] : beyond;
  }
};

}  // namespace game
