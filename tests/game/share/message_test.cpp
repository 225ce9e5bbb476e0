// The share message: every mark filled in once, whatever the values hold.
#include <gtest/gtest.h>

#include "game/share/result_share.h"

namespace {

TEST(ShareMessage, EveryMarkIsFilledInAndAValueIsNeverReadAsAMark) {
  EXPECT_EQ(game::filledIn("{score} and {score}!", "score", "42"), "42 and 42!");
  EXPECT_EQ(game::filledIn("no marks", "score", "42"), "no marks");
  EXPECT_EQ(game::filledIn("at {path}", "path", "~/{path}/a.png"), "at ~/{path}/a.png");
  EXPECT_EQ(game::filledIn("{link}{link}", "link", ""), "");
}

}  // namespace
