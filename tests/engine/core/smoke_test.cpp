/*
 * Checks that a World still counts its one object after a frame.
 */
#include <gtest/gtest.h>
#include "engine/core/engine.h"
TEST(Smoke, Builds) { eng::World w; w.create("a"); w.frame(1.0/60); EXPECT_EQ(w.liveCount(), 1u); }
