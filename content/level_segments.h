#pragma once
// The level road's pieces as designer data: each segment template is a centre
// line of straights and arcs that leaves heading the way it entered (so the
// next piece joins it, mirrored or not), a road width along it, stones and road
// blocks on it and a line the coins follow. Template 1 is also the filler laid
// around the finish. The numbers rise with difficulty: early levels draw only
// from the first ones.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace content::level {

// A stretch of centre line: straight when turn is 0, else an arc turning by
// `turn` degrees (positive to the left) over its length.
struct Piece {
  float length;
  float turn = 0;
};

// The road's width at a distance along the centre line (linear between keys;
// the ends are always the standard width, so that pieces join).
struct WidthKey {
  float at;
  float width;
};

enum class PropKind { Stone, Block, LongBlock };

// An obstacle: at a distance along the centre line, across it (positive to the left).
struct Prop {
  PropKind kind;
  float at;
  float across;
};

// Where across the road the coins lie at a distance along it (linear between keys).
struct CoinKey {
  float at;
  float across;
};

struct SegmentShape {
  const char* name;
  std::vector<Piece> pieces;
  std::vector<WidthKey> narrowings;  // empty: the standard width all along
  std::vector<Prop> props;
  std::vector<CoinKey> coinLine;  // empty: the centre
};

// Templates 1 to 21, indexed by number (entry 0 is unused and empty).
const std::vector<SegmentShape>& segmentShapes();

// The finish and the start platform share the segment geometry.
SegmentShape finishShape();
SegmentShape platformShape();

// One row across the road, every sample step along the centre line.
struct Sample {
  eng::Vec3 at;   // centre, in the segment's own space
  float heading;  // degrees, counter-clockwise from +y
  float s;        // distance along the centre line
  float width;
  eng::Vec3 left() const;   // unit vector to the left of the way it runs
  eng::Vec3 ahead() const;  // unit vector along it
};
std::vector<Sample> sampleShape(const SegmentShape& shape, float startAt = 0);
float shapeLength(const SegmentShape& shape);
// The sample at distance s (the nearest one at or after it).
Sample sampleAt(const std::vector<Sample>& samples, float s);

// Score ticks a car at the level speed needs to drive each template's centre
// line, indexed by template number (entry 0 is 0).
std::vector<int> clearScores();

}  // namespace content::level
