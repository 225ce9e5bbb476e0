#include "content/obstacle_placement.h"

namespace content {

const game::PlacementTable& obstaclePlacement() {
  using game::CoinRule;
  using game::Piece;
  static const game::PlacementTable table{
      .rows =
          {
              // P0: a stone or a long block on the left, the coin ahead on the right.
              {{Piece::StoneL, 0, CoinRule::AtPoint, 4}, {Piece::RoadBlock2, 0, CoinRule::AtPoint, 4}},
              // P1: the same on the right, the coin ahead on the left.
              {{Piece::StoneR, 1, CoinRule::AtPoint, 3}, {Piece::RoadBlock2, 1, CoinRule::AtPoint, 3}},
              // P2: a stone in the middle with the coin behind it, or a block with the coin to one side.
              {{Piece::Stone, 2, CoinRule::AtPoint, 2}, {Piece::RoadBlock1, 2, CoinRule::ByDraw}},
              // P3: a block ahead on the left with the coin on the right, or a lone coin there.
              {{Piece::RoadBlock1, 3, CoinRule::AtPoint, 1},
               {Piece::RoadBlock2, 3, CoinRule::AtPoint, 1},
               {Piece::None, -1, CoinRule::LoneAtPoint, 3}},
              // P4: the same on the right.
              {{Piece::RoadBlock1, 4, CoinRule::AtPoint, 0},
               {Piece::RoadBlock2, 4, CoinRule::AtPoint, 0},
               {Piece::None, -1, CoinRule::LoneAtPoint, 4}},
          },
      // A road head with more spawn points: a lone coin in the middle, or a block with the coin to one side.
      .beyond = {{Piece::None, -1, CoinRule::LoneAtPoint, 2}, {Piece::RoadBlock1, 2, CoinRule::ByDraw}},
      // One call in three drops the row's coin.
      .dropDraws = 3,
      .dropWhen = 2,
  };
  return table;
}

}  // namespace content
