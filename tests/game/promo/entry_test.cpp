// One entry of the list: its icon (cached, evicted, retried), its texts and
// its install button.
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/platform/http_client.h"
#include "engine/ui/scroll_view.h"
#include "promo_fixture.h"

namespace promo_test {
namespace {

namespace fs = std::filesystem;

class Entries : public PromoScene {
 protected:
  // Lists these games and waits for the entries and their icons to settle.
  void listAndWait(const std::vector<Game>& games) {
    service.reply(200, replyListing(service, games));
    open();
    ASSERT_TRUE(settle([&] { return entries().size() == games.size(); }));
    scene.step();
    // Every icon shown, or its first attempt over.
    ASSERT_TRUE(settle([&] {
      for (auto* e : entries())
        if (!e->get<game::GameDetailHandler>()->retryDelay() && iconOf(e) == placeholder()) return false;
      return true;
    }));
  }
  static eng::SpriteRef iconOf(eng::GameObject* e) { return e->child(0)->get<eng::ui::RawImage>()->texture; }
  static eng::SpriteRef placeholder() { return eng::Resources::get().sprite("Sprite/UI/gameIcon"); }
  eng::SpriteRef iconAt(size_t i) { return iconOf(entries().at(i)); }
  fs::path cacheDir() { return scene.h.dataDir() / "DuZevoz"; }
  std::set<std::string> cachedFiles() {
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(cacheDir())) out.insert(e.path().filename().string());
    return out;
  }
  std::string icon = test::pngBytes(96, 96, 0xFFE8423F);
};

TEST_F(Entries, AnIconIsCachedByPositionAndNotDownloadedAgain) {
  service.icon("com.a.png", icon);
  listAndWait({{"A", "a", "com.a"}});
  ASSERT_TRUE(iconAt(0)->bytes);
  EXPECT_EQ(*iconAt(0)->bytes, icon);
  EXPECT_TRUE(fs::exists(cacheDir() / "0.png"));

  // Another day, another game at position 0: the kept file still stands for it.
  close();
  eng::Settings::get().setString(game::keys::OpenDate, "01/01/2026");
  service.icon("com.b.png", test::pngBytes(96, 96, 0xFF3384F2));
  listAndWait({{"B", "b", "com.b"}});
  ASSERT_TRUE(iconAt(0)->bytes);
  EXPECT_EQ(*iconAt(0)->bytes, icon);
  EXPECT_EQ(service.iconRequests("com.a.png"), 1);
  EXPECT_EQ(service.iconRequests("com.b.png"), 0);
}

TEST_F(Entries, TheEleventhIconFileEvictsTheOldest) {
  std::vector<Game> games;
  for (int i = 0; i < 11; ++i) {
    games.push_back({"Game " + std::to_string(i), "", "com.g" + std::to_string(i)});
    service.icon("com.g" + std::to_string(i) + ".png", icon);
  }
  // Stale files from an earlier list, older than anything this list writes.
  fs::create_directories(cacheDir());
  auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
  for (int i = 20; i < 29; ++i) {
    test::writeFile(cacheDir() / (std::to_string(i) + ".png"), icon);
    fs::last_write_time(cacheDir() / (std::to_string(i) + ".png"), old + std::chrono::minutes(i));
  }
  listAndWait(games);
  std::set<std::string> files = cachedFiles();
  EXPECT_LE(files.size(), 10u) << "at most ten files in the folder";
  EXPECT_FALSE(files.count("20.png")) << "the oldest went first";
  EXPECT_TRUE(files.count("10.png")) << "the newest stays";
  for (size_t i = 0; i < games.size(); ++i) EXPECT_TRUE(iconAt(i)->bytes) << "entry " << i << " shows its icon";
}

TEST_F(Entries, ABrokenIconIsRetriedAfterAGrowingDelay) {
  listAndWait({{"Broken", "never a picture", "com.broken"}});  // its icon is a 404
  auto* entry = entries().at(0)->get<game::GameDetailHandler>();
  EXPECT_TRUE(log.contains("Texture Is Null"));
  // After each failure: nothing until its delay is nearly up, then one more request.
  for (double delay : {1.0, 2.0, 4.0, 8.0}) {
    SCOPED_TRACE(delay);
    ASSERT_TRUE(settle([&] { return entry->retryDelay() == delay; })) << "the failure is in";
    const double failedAt = scene.world().clock.time;
    const int requests = service.iconRequests("com.broken.png");
    scene.stepFor(delay - 0.1);
    EXPECT_EQ(service.iconRequests("com.broken.png"), requests) << "too early";
    ASSERT_TRUE(settle([&] { return service.iconRequests("com.broken.png") == requests + 1; }));
    EXPECT_NEAR(scene.world().clock.time - failedAt, delay, 0.25);
  }
  EXPECT_FALSE(fs::exists(cacheDir() / "0.png")) << "a page that is not a picture is never cached";
  EXPECT_EQ(iconAt(0), placeholder()) << "the entry keeps its template picture";
}

TEST_F(Entries, RetriesStopGrowingAtAMinute) {
  listAndWait({{"Broken", "", "com.broken"}});
  auto* entry = entries().at(0)->get<game::GameDetailHandler>();
  for (double delay : {1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 60.0}) {
    ASSERT_TRUE(settle([&] { return entry->retryDelay() == delay; })) << delay;
    scene.stepFor(delay - 0.05);
  }
  const int requests = service.iconRequests("com.broken.png");
  ASSERT_TRUE(settle([&] { return service.iconRequests("com.broken.png") == requests + 1; }));
  ASSERT_TRUE(settle([&] { return log.count("Texture Is Null") == 8; }));
  EXPECT_DOUBLE_EQ(entry->retryDelay(), 60) << "it stays at a minute";
}

TEST_F(Entries, AnEntryFetchesItsIconOnceScrolledNearTheWindow) {
  std::vector<Game> games;
  for (int i = 0; i < 60; ++i) games.push_back({"Game " + std::to_string(i), "", "com.g" + std::to_string(i)});
  service.reply(200, replyListing(service, games));
  auto& panel = open();
  ASSERT_TRUE(settle([&] { return entries().size() == games.size(); }));
  ASSERT_TRUE(settle([&] { return service.iconRequests("com.g0.png") > 0; }));
  scene.step(5);
  EXPECT_EQ(service.iconRequests("com.g59.png"), 0) << "far below the window";
  auto* scroll = panel.object().child(1)->get<eng::ui::ScrollRect>();
  ASSERT_TRUE(scroll);
  scroll->scrollTo(scroll->maxPosition());
  EXPECT_TRUE(settle([&] { return service.iconRequests("com.g59.png") == 1; })) << "scrolled to it";
}

TEST_F(Entries, ABadCachedFileIsFetchedAgain) {
  fs::create_directories(cacheDir());
  test::writeFile(cacheDir() / "0.png", "<html>captive portal</html>");
  service.icon("com.a.png", icon);
  listAndWait({{"A", "a", "com.a"}});
  ASSERT_TRUE(iconAt(0));
  EXPECT_EQ(service.iconRequests("com.a.png"), 1);
  EXPECT_EQ(test::readFile(cacheDir() / "0.png"), icon);
}

TEST_F(Entries, AnIconArrivingAfterThePanelClosedDoesNothing) {
  service.icon("com.a.png", icon);
  service.holdIcons = true;
  service.reply(200, replyListing(service, {{"A", "a", "com.a"}}));
  open();
  ASSERT_TRUE(settle([&] { return service.iconRequests("com.a.png") == 1; })) << "the download is under way";
  close();
  service.holdIcons = false;
  auto& http = scene.world().system<eng::HttpClient>();
  ASSERT_TRUE(settle([&] { return http.inFlight() == 0; })) << "the download ends after the panel";
  scene.step(3);
  EXPECT_FALSE(game::MoreGames::inst);
  EXPECT_FALSE(scene.ui().moreGameScreen);
  EXPECT_FALSE(scene.world().find("0")) << "no entry came back";
  EXPECT_EQ(test::readFile(cacheDir() / "0.png"), icon) << "the picture is kept for the next opening";
}

TEST_F(Entries, TheInstallButtonOpensTheStorePageOfTheEntrysId) {
  listAndWait({{"First", "", "com.first"}, {"Odd", "", "com.odd&ref=x#top"}});
  ASSERT_TRUE(scene.h.tap("moreGameScreen/1"));
  ASSERT_EQ(scene.h.device().openedUrls().size(), 1u);
  const std::string& url = scene.h.device().openedUrls().back();
  EXPECT_NE(url.find("/store/apps/details?id=com.odd%26ref%3Dx%23top"), std::string::npos) << url;
  EXPECT_EQ(url.find('#'), std::string::npos) << "the id cannot add a fragment";
}

TEST_F(Entries, TextThatIsNotUtf8IsShownWithReplacementCharacters) {
  // Built by hand: the JSON writer would refuse these bytes.
  std::string body =
      "{\"url\":\"" + service.url("/icons/") +
      "\",\"list\":[{\"nm\":\"Caf\xE9 Racer\",\"ds\":\"\xC0\xAF ok\",\"ic\":\"x.png\",\"id\":\"com.x\"}]}";
  service.reply(200, body);
  open();
  ASSERT_TRUE(settle([&] { return entries().size() == 1; }));
  scene.step();
  auto* e = entries().at(0);
  EXPECT_EQ(e->child(1)->get<eng::ui::Text>()->text, "Caf\xEF\xBF\xBD Racer");
  EXPECT_EQ(e->child(2)->get<eng::ui::Text>()->text, "\xEF\xBF\xBD\xEF\xBF\xBD ok");
  EXPECT_EQ(stored(game::keys::JsonDataString), body) << "kept as received";
}

}  // namespace
}  // namespace promo_test
