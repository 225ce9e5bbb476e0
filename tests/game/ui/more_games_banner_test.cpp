// The banner ad makes way for the more-games panel and comes back when it
// closes, by its close button or by the back key.
#include <gtest/gtest.h>

#include "game/promo/more_games.h"
#include "support/ui_scene.h"

namespace ui_test {
namespace {

TEST(MoreGamesBanner, HiddenWhileThePanelIsOpenAndShownWhenItCloses) {
  UiScene s;
  s.h.device().setNetworkReachable(false);  // the panel asks nobody
  auto& banner = s.sdk->banner();
  const int hides = banner.hides, shows = banner.shows;

  ASSERT_TRUE(s.h.tap("moreGamesBtn"));
  EXPECT_TRUE(s.ui().moreGameScreen);
  EXPECT_EQ(banner.hides, hides + 1);
  ASSERT_TRUE(s.h.tap("closeMoreGamesBtn"));
  s.step();
  EXPECT_FALSE(s.ui().moreGameScreen);
  EXPECT_EQ(banner.shows, shows + 1);

  ASSERT_TRUE(s.h.tap("moreGamesBtn"));
  EXPECT_EQ(banner.hides, hides + 2);
  s.pressBack();
  s.step();
  EXPECT_FALSE(s.ui().moreGameScreen);
  EXPECT_FALSE(game::MoreGames::inst);
  EXPECT_EQ(banner.shows, shows + 2);
  EXPECT_TRUE(game::isShown(s.ui().HomeScreen)) << "back on the home screen, not in the exit dialog";
  EXPECT_FALSE(game::isShown(s.ui().exitScreen));
}

TEST(MoreGamesBanner, ThePrivacyLinkOpensThePrivacyPage) {
  UiScene s;
  s.h.device().setNetworkReachable(false);
  ASSERT_TRUE(s.h.tap("moreGamesBtn"));
  ASSERT_TRUE(s.h.tap("privacyBtn"));
  ASSERT_EQ(s.h.device().openedUrls().size(), 1u);
  EXPECT_EQ(s.h.device().openedUrls().back(), game::MoreGames::inst->privecyPolicyLink);
  EXPECT_EQ(s.h.device().openedUrls().back().rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace ui_test
