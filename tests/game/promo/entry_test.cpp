// One entry of the list: its icon (cached, evicted, retried), its texts and
// its install button.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/platform/http_client.h"
#include "engine/render/null_backend.h"
#include "engine/ui/draw.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_fit.h"
#include "promo_fixture.h"

namespace promo_test {
namespace {

namespace fs = std::filesystem;

// Fixture for tests on the entries themselves: listAndWait() brings a list on screen and lets the
// first icon attempts end, and the helpers read what an entry shows and what the cache folder
// holds. An entry's children are taken by index: 0 is the icon, 1 the name, 2 the description.
class Entries : public PromoScene {
 protected:
  // Lists these games and waits for the entries and their icons to settle.
  void listAndWait(const std::vector<Game>& games) {
    // The reply has to be in place before open(), because opening the panel is what asks for the
    // list. A failed ASSERT_TRUE leaves just this helper, so the calling test still goes on to its
    // own checks.
    service.reply(200, replyListing(service, games));
    open();
    ASSERT_TRUE(settle([&] { return entries().size() == games.size(); }));
    scene.step();
    // Every icon shown, or its first attempt over.
    ASSERT_TRUE(settle([&] {
      // An entry is still busy while it shows the placeholder and has no retry delay. A picture
      // changes the texture and a failure sets a delay, so an icon that cannot be loaded does not
      // hold up the wait.
      for (auto* e : entries())
        if (!e->get<game::GameDetailHandler>()->retryDelay() && iconOf(e) == placeholder()) return false;
      return true;
    }));
  }
  static eng::SpriteRef iconOf(eng::GameObject* e) { return e->child(0)->get<eng::ui::RawImage>()->texture; }
  static eng::SpriteRef placeholder() { return eng::Resources::get().sprite("Sprite/UI/gameIcon"); }
  eng::SpriteRef iconAt(size_t i) { return iconOf(entries().at(i)); }
  fs::path cacheDir() { return scene.h.dataDir() / "DuZevoz"; }
  // directory_iterator throws when the folder is missing, so the cache must exist by now. The
  // names sort as text, "10.png" before "2.png".
  std::set<std::string> cachedFiles() {
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(cacheDir())) out.insert(e.path().filename().string());
    return out;
  }
  std::string icon = test::pngBytes(96, 96, 0xFFE8423F);
};

// The cache file is named after the place in the list, not the game. Game A fills 0.png; when game
// B takes position 0 it gets A's bytes from that file, and com.b.png is not requested.
TEST_F(Entries, AnIconIsCachedByPositionAndNotDownloadedAgain) {
  service.icon("com.a.png", icon);
  listAndWait({{"A", "a", "com.a"}});
  ASSERT_TRUE(iconAt(0)->bytes);
  EXPECT_EQ(*iconAt(0)->bytes, icon);
  EXPECT_TRUE(fs::exists(cacheDir() / "0.png"));

  // Another day, another game at position 0: the kept file still stands for it.
  close();
  // With today's date still stored, the panel would show the kept list with A again; another date
  // makes it fetch the list with B.
  eng::Settings::get().setString(game::keys::OpenDate, "01/01/2026");
  service.icon("com.b.png", test::pngBytes(96, 96, 0xFF3384F2));
  listAndWait({{"B", "b", "com.b"}});
  ASSERT_TRUE(iconAt(0)->bytes);
  EXPECT_EQ(*iconAt(0)->bytes, icon);
  EXPECT_EQ(service.iconRequests("com.a.png"), 1);
  EXPECT_EQ(service.iconRequests("com.b.png"), 0);
}

// Nine stale files and eleven new ones make twenty written, and ten may stay: the nine stale ones
// go, and with them one of this list's own.
TEST_F(Entries, TheEleventhIconFileEvictsTheOldest) {
  std::vector<Game> games;
  for (int i = 0; i < 11; ++i) {
    games.push_back({"Game " + std::to_string(i), "", "com.g" + std::to_string(i)});
    service.icon("com.g" + std::to_string(i) + ".png", icon);
  }
  // Stale files from an earlier list, older than anything this list writes.
  fs::create_directories(cacheDir());
  // Two days back puts the stale files before the new ones, and the added minutes give them
  // different ages, 20.png being the oldest. The time is set after the write, which would
  // otherwise move it to now.
  auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
  for (int i = 20; i < 29; ++i) {
    test::writeFile(cacheDir() / (std::to_string(i) + ".png"), icon);
    fs::last_write_time(cacheDir() / (std::to_string(i) + ".png"), old + std::chrono::minutes(i));
  }
  listAndWait(games);
  // The icons download side by side and land in any order, so which of this
  // list's eleven files went is not fixed; the stale ones all go before any.
  std::set<std::string> files = cachedFiles();
  EXPECT_EQ(files.size(), 10u) << "the folder holds its most and no more";
  for (int i = 20; i < 29; ++i) EXPECT_FALSE(files.count(std::to_string(i) + ".png")) << "stale file " << i << " went";
  for (const std::string& file : files) EXPECT_LT(std::stoi(file), 11) << file << " is one of this list's icons";
  // The entry whose file was evicted still shows its picture: eviction removes the file, not the
  // loaded texture.
  for (size_t i = 0; i < games.size(); ++i) EXPECT_TRUE(iconAt(i)->bytes) << "entry " << i << " shows its icon";
}

TEST_F(Entries, ABrokenIconIsRetriedAfterAGrowingDelay) {
  listAndWait({{"Broken", "never a picture", "com.broken"}});  // its icon is a 404
  auto* entry = entries().at(0)->get<game::GameDetailHandler>();
  EXPECT_TRUE(log.contains("Texture Is Null"));
  // After each failure: nothing until its delay is nearly up, then one more request.
  for (double delay : {1.0, 2.0, 4.0, 8.0}) {
    SCOPED_TRACE(delay);
    // The request count rises when the service is asked, before the entry has dealt with the
    // answer. Waiting for the new delay makes sure the failure is handled before its time is
    // noted.
    ASSERT_TRUE(settle([&] { return entry->retryDelay() == delay; })) << "the failure is in";
    const double failedAt = scene.world().clock.time;
    const int requests = service.iconRequests("com.broken.png");
    scene.stepFor(delay - 0.1);
    EXPECT_EQ(service.iconRequests("com.broken.png"), requests) << "too early";
    ASSERT_TRUE(settle([&] { return service.iconRequests("com.broken.png") == requests + 1; }));
    // The slack covers the frames that pass while the request travels to the service.
    EXPECT_NEAR(scene.world().clock.time - failedAt, delay, 0.25);
  }
  EXPECT_FALSE(fs::exists(cacheDir() / "0.png")) << "a page that is not a picture is never cached";
  EXPECT_EQ(iconAt(0), placeholder()) << "the entry keeps its template picture";
}

// Doubling would take 32 to 64, but the delay is capped at 60. The seven delays in the loop stand
// for seven failures; the eighth is checked after it.
TEST_F(Entries, RetriesStopGrowingAtAMinute) {
  listAndWait({{"Broken", "", "com.broken"}});
  auto* entry = entries().at(0)->get<game::GameDetailHandler>();
  for (double delay : {1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 60.0}) {
    ASSERT_TRUE(settle([&] { return entry->retryDelay() == delay; })) << delay;
    // Stops just short of the retry; the next settle() plays the last 0.05 s and waits for the
    // failure that follows.
    scene.stepFor(delay - 0.05);
  }
  const int requests = service.iconRequests("com.broken.png");
  ASSERT_TRUE(settle([&] { return service.iconRequests("com.broken.png") == requests + 1; }));
  // The delay is 60 before and after this failure, so it cannot tell that the failure is in; the
  // eighth log line can.
  ASSERT_TRUE(settle([&] { return log.count("Texture Is Null") == 8; }));
  EXPECT_DOUBLE_EQ(entry->retryDelay(), 60) << "it stays at a minute";
}

// listAndWait() does not fit here: entries far down send no request, so they keep the placeholder
// without a retry delay and would look busy for good.
TEST_F(Entries, AnEntryFetchesItsIconOnceScrolledNearTheWindow) {
  std::vector<Game> games;
  for (int i = 0; i < 60; ++i) games.push_back({"Game " + std::to_string(i), "", "com.g" + std::to_string(i)});
  service.reply(200, replyListing(service, games));
  auto& panel = open();
  ASSERT_TRUE(settle([&] { return entries().size() == games.size(); }));
  // A request for the first icon shows that fetching has begun; without this wait, zero requests
  // for the last one would prove nothing.
  ASSERT_TRUE(settle([&] { return service.iconRequests("com.g0.png") > 0; }));
  scene.step(5);
  EXPECT_EQ(service.iconRequests("com.g59.png"), 0) << "far below the window";
  auto* scroll = panel.object().child(1)->get<eng::ui::ScrollRect>();
  ASSERT_TRUE(scroll);
  scroll->scrollTo(scroll->maxPosition());
  EXPECT_TRUE(settle([&] { return service.iconRequests("com.g59.png") == 1; })) << "scrolled to it";
}

// The texts of an entry as a back end is asked to draw them: where, in what
// size and what part of them. Measures half the font size a byte, a line per '\n'.
class TextRecorder : public eng::NullRenderBackend {
 public:
  struct Drawn {
    std::string text;
    eng::PixelRect box;
    eng::TextStyle style;
  };
  void drawText(const std::string& text, const eng::PixelRect& box, const eng::TextStyle& style) override {
    drawn.push_back({text, box, style});
  }
  eng::Vec2 measureText(const std::string& text, const eng::TextStyle& style) override {
    size_t widest = 0, lines = 1;
    // Each pass takes one line, up to the next '\n' or the end, and adds a line when a '\n' was
    // found. "one\ntwo" at size 10 is 3 bytes by 2 lines, so 15 wide and 24 high; an empty text
    // still counts as one line.
    for (size_t at = 0, nl; at <= text.size(); at = nl + 1, lines += nl < text.size()) {
      nl = std::min(text.find('\n', at), text.size());
      widest = std::max(widest, nl - at);
    }
    return {static_cast<float>(widest) * style.sizePx * 0.5f, static_cast<float>(lines) * style.sizePx * 1.2f};
  }
  std::vector<Drawn> drawn;
};

TEST_F(Entries, ANameKeepsToOneLineAndADescriptionStartsAtTheTopOfItsBox) {
  // Ends up as 20,000 words of five bytes with no '\n' among them, so the size of the box has to
  // cut it, not a count of line breaks.
  std::string huge;
  while (huge.size() < 100000) huge += "word ";
  listAndWait({{"Sky Hopper", "Hop from cloud to cloud.", "com.a"},
               {"Super Mega Turbo Coin Catcher Deluxe Edition", "one\ntwo\nthree\nfour\nfive", "com.b"},
               {huge, huge, "com.c"}});
  auto& events = scene.world().system<eng::ui::EventSystem>();
  TextRecorder out;
  // drawnIn() compares the recorded pixel boxes directly with canvas rects, so these checks rely
  // on the letterbox mapping canvas units one to one onto the recorder's output.
  eng::ui::drawUi(events, out, eng::Letterbox::fit(eng::canvasSizeOf(scene.world()), out.outputSize()));
  const std::string ellipsis = eng::ui::kEllipsis;
  // The size check comes first because size() - 3 would wrap around on a shorter text and make
  // substr throw.
  auto endsWithEllipsis = [&](const std::string& s) { return s.size() >= 3 && s.substr(s.size() - 3) == ellipsis; };
  // The texts drawn inside an object's rect.
  auto drawnIn = [&](eng::GameObject& o) {
    const eng::ui::Rect r = eng::ui::canvasRect(o);
    for (const auto& d : out.drawn)
      if (d.box.x >= r.x - 0.5f && d.box.y >= r.y - 0.5f && d.box.x + d.box.w <= r.x + r.w + 0.5f &&
          d.box.y + d.box.h <= r.y + r.h + 0.5f)
        return d;
    // ASSERT cannot be used in a lambda that returns a value, so this records the failure and
    // hands back an empty record for the checks to go on with.
    ADD_FAILURE() << "nothing drawn in " << o.name;
    return TextRecorder::Drawn{};
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    eng::GameObject& entry = *entries().at(i);
    const auto name = drawnIn(*entry.child(1)), description = drawnIn(*entry.child(2));
    EXPECT_EQ(name.text.find('\n'), std::string::npos) << "one line: " << name.text;
    EXPECT_LE(out.measureText(name.text, name.style).x, name.box.w + 0.5f) << name.text;
    EXPECT_LE(name.box.x + name.box.w, eng::ui::canvasRect(*entry.findChild("Install")).x) << "clear of the button";
    EXPECT_FLOAT_EQ(description.box.y, eng::ui::canvasRect(*entry.child(2)).y) << "from the top";
    EXPECT_LE(std::count(description.text.begin(), description.text.end(), '\n'), 2) << description.text;
    EXPECT_LE(name.box.y + name.box.h, description.box.y) << "the name does not run over the description";
  }
  EXPECT_EQ(drawnIn(*entries()[0]->child(1)).text, "Sky Hopper");
  EXPECT_EQ(drawnIn(*entries()[0]->child(2)).text, "Hop from cloud to cloud.");
  const auto longName = drawnIn(*entries()[1]->child(1));
  EXPECT_TRUE(endsWithEllipsis(longName.text)) << longName.text;
  // The name has 44 bytes, which the recorder measures as 572 wide at size 26. That is still too
  // wide for the box, so the text is cut after the size has reached its lower limit.
  EXPECT_FLOAT_EQ(longName.style.sizePx, 26) << "shrunk as far as it may first";
  EXPECT_EQ(drawnIn(*entries()[1]->child(2)).text, "one\ntwo\nthree" + ellipsis) << "the first lines, then an ellipsis";
  EXPECT_LT(drawnIn(*entries()[2]->child(1)).text.size(), 200u) << "a huge name is cut to its box";
  EXPECT_LT(drawnIn(*entries()[2]->child(2)).text.size(), 400u) << "a huge description is cut to its box";
}

// Files are looked up by position alone, so a file that is no picture would block the icon at
// position 0 if it were trusted. The one request and the replaced contents show that it was
// refused.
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
  // Set before open() so that the download cannot finish while the panel is up. listAndWait()
  // would wait in vain for an icon that is held back.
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
  // Entries are named by their position, so a late callback that built one again would show up as
  // "0".
  EXPECT_FALSE(scene.world().find("0")) << "no entry came back";
  EXPECT_EQ(test::readFile(cacheDir() / "0.png"), icon) << "the picture is kept for the next opening";
}

TEST_F(Entries, TheInstallButtonOpensTheStorePageOfTheEntrysId) {
  listAndWait({{"First", "", "com.first"}, {"Odd", "", "com.odd&ref=x#top"}});
  // Positions count from zero, so this is "Odd". Its id holds '&', '=' and '#', which have to
  // arrive as %26, %3D and %23; left as they are, they would start a second parameter and a
  // fragment.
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
  // E9 opens a three-byte sequence, but a space follows, so it becomes one U+FFFD, written EF BF
  // BD in UTF-8. In the description C0 is not a valid lead byte and AF is a stray continuation
  // byte, which makes two.
  EXPECT_EQ(e->child(1)->get<eng::ui::Text>()->text, "Caf\xEF\xBF\xBD Racer");
  EXPECT_EQ(e->child(2)->get<eng::ui::Text>()->text, "\xEF\xBF\xBD\xEF\xBF\xBD ok");
  EXPECT_EQ(stored(game::keys::JsonDataString), body) << "kept as received";
}

}  // namespace
}  // namespace promo_test
