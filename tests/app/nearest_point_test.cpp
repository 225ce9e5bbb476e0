// The built-in player's look-up of the road point nearest the car: on roads
// laid as the game lays them (newest point in front, oldest trimmed from the
// back, so the deque's blocks start anywhere), it picks the very point a plain
// walk from the end does, ties and far or broken positions included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <deque>
#include <limits>
#include <vector>

#include "app/nearest_point.h"
#include "case_names.h"

namespace {

using eng::Vec3;

// The plain walk the look-up must agree with: from the end, the first strictly nearer point.
std::size_t walkFromTheEnd(const std::deque<Vec3>& line, Vec3 to) {
  std::size_t at = line.size() - 1;
  float best = 1e9f;
  for (std::size_t i = line.size(); i-- > 0;) {
    const float d = (line[i] - to).sqrMagnitude();
    if (d < best) best = d, at = i;
  }
  return at;
}

struct Road {
  const char* name;
  int points;   // laid one after another at the front
  int trimmed;  // then taken off the back
  float step;   // how far apart the points are
  // Where the car is, given the laid road.
  Vec3 (*car)(const std::deque<Vec3>& line);
};

// A winding road: it comes back past itself, so points far apart in the list can be equally near.
std::deque<Vec3> lay(const Road& r) {
  std::deque<Vec3> line;
  for (int i = 0; i < r.points; ++i) {
    const float t = static_cast<float>(i) * r.step;
    line.push_front({std::sin(t) * 3.0f, std::fmod(t, 4.0f), 0.0f});
  }
  for (int i = 0; i < r.trimmed; ++i) line.pop_back();
  return line;
}

const Vec3 kNaN{std::numeric_limits<float>::quiet_NaN(), 0, 0};

const std::vector<Road> kRoads = {
    {"one point", 1, 0, 0.1f,
     [](const std::deque<Vec3>& l) {
       return l[0] + Vec3{1, 0, 0};
     }},
    {"car on a point in the middle", 130, 20, 0.05f, [](const std::deque<Vec3>& l) { return l[55]; }},
    {"car on the newest point", 150, 7, 0.05f, [](const std::deque<Vec3>& l) { return l.front(); }},
    {"car on the oldest point", 150, 7, 0.05f, [](const std::deque<Vec3>& l) { return l.back(); }},
    {"car between two points", 200, 33, 0.07f, [](const std::deque<Vec3>& l) { return (l[80] + l[81]) * 0.5f; }},
    // Every point repeats every 4 units of t: the same place is in the list several times.
    {"the road over itself", 400, 3, 0.5f,
     [](const std::deque<Vec3>& l) {
       return l[100] + Vec3{0.01f, 0, 0};
     }},
    {"the car far off", 90, 0, 0.1f,
     [](const std::deque<Vec3>& l) {
       return l[0] + Vec3{1e5f, 0, 0};
     }},
    {"the car out of reach", 90, 0, 0.1f,
     [](const std::deque<Vec3>&) {
       return Vec3{1e30f, 0, 0};
     }},
    {"the car not a number", 90, 5, 0.1f, [](const std::deque<Vec3>&) { return kNaN; }},
    {"a long road", 3000, 1000, 0.01f,
     [](const std::deque<Vec3>& l) {
       return l[1500] + Vec3{0, 0.3f, 0};
     }},
};

class NearestRoadPoint : public testing::TestWithParam<Road> {};

TEST_P(NearestRoadPoint, IsThePointAWalkFromTheEndFinds) {
  const Road& r = GetParam();
  const std::deque<Vec3> line = lay(r);
  const Vec3 car = r.car(line);
  EXPECT_EQ(app::nearestPoint(line, car), walkFromTheEnd(line, car));
}

INSTANTIATE_TEST_SUITE_P(Table, NearestRoadPoint, testing::ValuesIn(kRoads),
                         test::caseNames(kRoads, [](const Road& r) { return r.name; }));

TEST(NearestRoadPoint, OfEquallyNearPointsTheOneFarthestAlongTheList) {
  // The same spot at every position of the list, in one deque block and across blocks.
  for (int points : {3, 50, 300}) {
    std::deque<Vec3> line(static_cast<std::size_t>(points), Vec3{1, 1, 0});
    line.push_front({5, 5, 0});
    EXPECT_EQ(app::nearestPoint(line, {1, 2, 0}), line.size() - 1) << points << " points";
    line.push_back({9, 9, 0});
    EXPECT_EQ(app::nearestPoint(line, {1, 2, 0}), line.size() - 2) << points << " points";
  }
}

TEST(NearestRoadPoint, AsTheRoadGrowsAndIsTrimmedFrameByFrame) {
  std::deque<Vec3> line;
  for (int frame = 0; frame < 2000; ++frame) {
    const float t = static_cast<float>(frame) * 0.03f;
    line.push_front({std::sin(t), t, 0});
    if (line.size() > 140) line.pop_back();
    const Vec3 car{std::sin(t - 1.5f) + 0.2f, t - 1.5f, 0};
    ASSERT_EQ(app::nearestPoint(line, car), walkFromTheEnd(line, car)) << "frame " << frame;
  }
}

}  // namespace
