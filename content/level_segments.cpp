// The 21 segment templates, gentlest first, and the geometry they share.
#include "content/level_segments.h"

#include <algorithm>
#include <cmath>

#include "content/level_values.h"

namespace content::level {

namespace v = level_values;
using K = PropKind;

// Built on the first call and kept from then on, so the returned reference stays good. In each
// template the turns add up to 0, as in the S-bend's 35 - 70 + 35; keep that when editing, because
// the exit joint carries a position but no rotation. Distances in the key lists must rise, and a
// coin line passes an obstacle on its free side: the block at 0.7 has coins at -0.7.
const std::vector<SegmentShape>& segmentShapes() {
  static const std::vector<SegmentShape> shapes = {
      {"(unused)", {}, {}, {}, {}},
      // 1-3: warm-up. Wide road, soft bends, coins down the middle.
      {"Straight", {{14}}, {}, {}, {}},
      {"Gentle jog", {{3}, {5, 25}, {5, -25}, {3}}, {}, {}, {}},
      {"S-bend", {{1.5f}, {4.5f, 35}, {9, -70}, {4.5f, 35}, {1.5f}}, {}, {}, {}},
      // 4-7: the first things in the way and the first squeeze.
      {"Stone ahead", {{14}}, {}, {{K::Stone, 7, 0}}, {{0, 0}, {3.5f, 0.85f}, {10.5f, 0.85f}, {14, 0}}},
      {"Long bend", {{2}, {7, 50}, {4}, {7, -50}, {2}}, {}, {}, {}},
      {"Narrowing", {{15}}, {{0, 3.4f}, {4, 2.5f}, {11, 2.5f}, {15, 3.4f}}, {}, {}},
      {"Block and stone",
       {{16}},
       {},
       {{K::Block, 5, 0.7f}, {K::Stone, 11, -0.6f}},
       {{0, 0}, {2.5f, -0.7f}, {7, -0.7f}, {9, 0.6f}, {13, 0.6f}, {16, 0}}},
      // 8-12: quicker turns, obstacles inside bends, longer swings.
      {"Chicane", {{2}, {3, 45}, {3, -45}, {3, -45}, {3, 45}, {2}}, {}, {}, {}},
      {"Stones in the bends",
       {{2}, {6, 40}, {2}, {6, -40}, {2}},
       {},
       {{K::Stone, 5, 0.6f}, {K::Stone, 13, -0.6f}},
       {{0, 0}, {3, -0.6f}, {7, -0.6f}, {9, 0}, {11, 0.6f}, {15, 0.6f}, {18, 0}}},
      {"Narrow S-bend",
       {{1.5f}, {4.5f, 35}, {9, -70}, {4.5f, 35}, {1.5f}},
       {{0, 3.4f}, {3, 2.6f}, {18, 2.6f}, {21, 3.4f}},
       {},
       {}},
      {"Slalom",
       {{18}},
       {},
       {{K::Stone, 4, 0.6f}, {K::Stone, 8, -0.6f}, {K::Stone, 12, 0.6f}, {K::Stone, 16, -0.6f}},
       {{0, 0}, {4, -0.6f}, {8, 0.6f}, {12, -0.6f}, {16, 0.6f}, {18, 0}}},
      {"Big swing", {{1}, {6, 60}, {12, -120}, {6, 60}, {1}}, {}, {}, {}},
      // 13-17: gates, double bends, zigzags, a narrow slalom.
      {"Gates",
       {{16}},
       {},
       {{K::LongBlock, 5, 0.85f}, {K::LongBlock, 10, -0.85f}},
       {{0, 0}, {3.5f, -0.7f}, {6.5f, -0.7f}, {8.5f, 0.7f}, {11.5f, 0.7f}, {16, 0}}},
      {"Double S", {{1}, {4, 45}, {8, -90}, {8, 90}, {4, -45}, {1}}, {}, {}, {}},
      {"Zigzag", {{1.5f}, {3, 50}, {3, -50}, {3, -50}, {3, 50}, {3, 50}, {3, -50}, {1.5f}}, {}, {}, {}},
      {"Narrow slalom",
       {{18}},
       {{0, 3.4f}, {3, 2.8f}, {15, 2.8f}, {18, 3.4f}},
       {{K::Stone, 5, 0.45f}, {K::Stone, 9.5f, -0.45f}, {K::Stone, 14, 0.45f}},
       {{0, 0}, {5, -0.5f}, {9.5f, 0.5f}, {14, -0.5f}, {18, 0}}},
      {"Blocked chicane",
       {{2}, {2.5f, 45}, {2.5f, -45}, {4}, {2.5f, -45}, {2.5f, 45}, {2}},
       {},
       {{K::Block, 9.5f, 0.75f}},
       {{0, 0}, {7.5f, -0.55f}, {11, -0.55f}, {13, 0}, {18, 0}}},
      // 18-21: everything at once.
      {"Squeeze bend", {{2}, {6, 50}, {6, -50}, {2}}, {{0, 3.4f}, {3, 2.4f}, {13, 2.4f}, {16, 3.4f}}, {}, {}},
      {"Stones in the S",
       {{1.5f}, {4.5f, 40}, {9, -80}, {4.5f, 40}, {1.5f}},
       {},
       {{K::Stone, 4.5f, 0.6f}, {K::Stone, 10.5f, -0.6f}, {K::Stone, 17, 0.6f}},
       {{0, 0}, {4.5f, -0.6f}, {10.5f, 0.6f}, {17, -0.6f}, {21, 0}}},
      {"Block weave",
       {{20}},
       {},
       {{K::Block, 4, 0.7f}, {K::Block, 8, -0.7f}, {K::Block, 12, 0.7f}, {K::Block, 16, -0.7f}},
       {{0, 0}, {4, -0.7f}, {8, 0.7f}, {12, -0.7f}, {16, 0.7f}, {20, 0}}},
      {"Gauntlet",
       {{1.5f}, {3, 45}, {3, -45}, {3, -45}, {3, 45}, {3}, {4, 35}, {4, -35}, {1.5f}},
       {{0, 3.4f}, {2, 2.9f}, {23.5f, 2.9f}, {25, 3.4f}},
       {{K::Stone, 15, 0}},
       {{0, 0}, {13, 0}, {14, 0.65f}, {16, 0.65f}, {17, 0}, {25, 0}}},
  };
  return shapes;
}

SegmentShape finishShape() { return {"Finish", {{8}}, {}, {}, {}}; }

// Sampled from minus the part behind, so that the platform's origin lies between its two parts and
// its exit at kPlatformAhead.
SegmentShape platformShape() { return {"Start", {{v::kPlatformBehind + v::kPlatformAhead}}, {}, {}, {}}; }

// At heading 0 this is (-1, 0); at 90, with the road running towards -x, it is (0, -1).
eng::Vec3 Sample::left() const {
  float h = heading * eng::kDeg2Rad;
  return {-std::cos(h), -std::sin(h), 0};
}

eng::Vec3 Sample::ahead() const {
  float h = heading * eng::kDeg2Rad;
  return {-std::sin(h), std::cos(h), 0};
}

float shapeLength(const SegmentShape& shape) {
  float total = 0;
  for (auto& p : shape.pieces) total += p.length;
  return total;
}

namespace {
// Reads one field of a sorted key list at distance s, holding the first and last values beyond the
// ends. For the "Narrowing" template at s = 2, halfway from 3.4 at 0 to 2.5 at 4, the width is
// 2.95.
template <class Key, class Get>
float interpolate(const std::vector<Key>& keys, float s, float fallback, Get get) {
  if (keys.empty()) return fallback;
  if (s <= keys.front().at) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i)
    if (s <= keys[i].at) {
      // The floor on the divisor keeps two keys at the same distance from dividing by zero.
      float t = (s - keys[i - 1].at) / std::max(1e-4f, keys[i].at - keys[i - 1].at);
      return eng::lerpUnclamped(get(keys[i - 1]), get(keys[i]), t);
    }
  return get(keys.back());
}
}  // namespace

std::vector<Sample> sampleShape(const SegmentShape& shape, float startAt) {
  std::vector<Sample> out;
  auto width = [&](float s) {
    return interpolate(shape.narrowings, s, v::kRoadWidth, [](auto& k) { return k.width; });
  };
  eng::Vec3 at{0, startAt, 0};
  float heading = 0, s = 0, turned = 0;
  // The entry row goes in before any step, so n steps give n + 1 rows and even a shape without
  // pieces has one.
  out.push_back({at, heading, s, width(s)});
  for (auto& piece : shape.pieces) {
    // Rounds up, so no step is longer than kSampleStep. The small subtraction keeps a length that
    // comes out as 10.00001 steps at ten instead of eleven, and a very short piece still gets one.
    int steps = std::max(1, static_cast<int>(std::ceil(piece.length / v::kSampleStep - 1e-4f)));
    float ds = piece.length / static_cast<float>(steps), dh = piece.turn / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
      // Along the chord of each step: its heading is the middle of the step's turn.
      float mid = (heading + dh * 0.5f) * eng::kDeg2Rad;
      // Each row lies a straight ds from the one before, so s is the length of the line as drawn,
      // corner to corner.
      at += eng::Vec3{-std::sin(mid), std::cos(mid), 0} * ds;
      heading += dh;
      s += ds;
      out.push_back({at, heading, s, width(s)});
    }
    turned += piece.turn;
    // The running heading gathers error from the divided turns, so it is replaced by the plain sum
    // of the pieces. An S-bend thus ends at exactly 0.
    out.back().heading = heading = turned;  // no rounding drift from piece to piece
  }
  return out;
}

Sample sampleAt(const std::vector<Sample>& samples, float s) {
  // The tolerance lets a row that rounding left just short of s still match. Beyond the end the
  // last row is returned, so samples must not be empty.
  for (auto& sample : samples)
    if (sample.s >= s - 1e-4f) return sample;
  return samples.back();
}

std::vector<int> clearScores() {
  std::vector<int> scores;
  // The empty entry 0 is kept in, giving 0, so that the index stays the template number. The time
  // is that of the centre line; weaving after coins isn't counted.
  for (auto& shape : segmentShapes())
    scores.push_back(static_cast<int>(std::lround(shapeLength(shape) / v::kUnitsPerSecond * v::kScoreTicksPerSecond)));
  return scores;
}

}  // namespace content::level
