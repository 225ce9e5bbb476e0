// The more-games panel driven from outside: the built binary against a real
// service on 127.0.0.1, and the panel's three looks drawn by the runner's
// `shot`. SKIVO_MORE_GAMES_SHOTS=DIR keeps the pictures (docs/screens has
// them: scripts/screens draws them this way).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/ui/raw_image.h"
#include "game/promo/more_games.h"
#include "support/child_process.h"
#include "support/harness.h"
#include "support/local_http_server.h"
#include "support/shot_image.h"
#include "support/temp_file_name.h"

namespace {

// The POST route and serviceUrl() both use this constant, so the address handed to the game is the
// one the service answers.
constexpr char kServicePath[] = "/rAdo/AdService/getGameAd.php";

// A store-like icon: a rounded tile in a colour, lighter at the top, with a white disc.
std::string iconBytes(uint32_t rgb) {
  // The picture is 128 pixels square, with 28-pixel corners and a disc whose centre sits 4 pixels
  // below the middle.
  const int n = 128;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* px = static_cast<uint32_t*>(s->pixels);
  const float r0 = 28, cx = n / 2.0f, cy = n / 2.0f + 4;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      // How far the pixel lies beyond the centres of the corner circles; zero along the middle
      // bands, so only corners are cut. Pixel (0,0) gives 27.5 both ways, and 2 * 756.25 = 1512.5
      // exceeds 28 * 28 = 784, so it stays transparent. Halfway along an edge one term is zero and
      // 756.25 fits.
      float qx = std::max({r0 - fx, fx - (n - r0), 0.0f}), qy = std::max({r0 - fy, fy - (n - r0), 0.0f});
      bool inside = qx * qx + qy * qy <= r0 * r0;
      // Brightness falls from about 1.15 at the top to 0.85 at the bottom, so one tile yields many
      // shades of its colour.
      float light = 1.15f - 0.3f * fy / n;
      // The cap keeps a brightened channel within its 8 bits: 0xE8 is 232, and in the top row it
      // becomes 266, which without the cap would spill into the channel above it.
      auto ch = [&](int shift) { return std::min(255, static_cast<int>(((rgb >> shift) & 255) * light)); };
      uint32_t c = inside ? (0xFF000000u | ch(16) << 16 | ch(8) << 8 | ch(0)) : 0;
      float d = (fx - cx) * (fx - cx) + (fy - cy) * (fy - cy);
      // White goes down first and the smaller disc then overwrites its middle with the plain
      // colour, so the order of these two lines matters.
      if (inside && d < 30 * 30) c = 0xFFFFFFFFu;
      if (inside && d < 14 * 14) c = 0xFF000000u | rgb;
      // SDL gives the pitch in bytes and rows may be padded, so it is divided by the 4 bytes of a
      // pixel instead of using the width.
      px[y * (s->pitch / 4) + x] = c;
    }
  // The PNG takes a detour through a temporary file: SDL_image writes it by name, then it is read
  // back in binary mode and deleted.
  std::string file = test::tempFileName("skivo-icon-", ".png");
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::remove(file.c_str());
  return bytes;
}

// The service: six games and their icons; the list can be held back (a slow network).
class Service {
 public:
  // Everything the handlers read is prepared here before the server starts: the list as JSON, and
  // one drawn icon for each game under the file name its entry carries.
  Service() {
    const struct {
      const char *name, *description, *id;
      uint32_t colour;
    } games[] = {{"Road Rush", "Race through neon city streets.", "com.tevra.roadrush", 0xE8423F},
                 {"Coin Catcher", "Catch every coin before it lands!", "com.tevra.coins", 0xF0A81C},
                 {"Sky Hopper", "Hop from cloud to cloud.", "com.tevra.sky", 0x3384F2},
                 {"Block Drop", "Stack the blocks as high as you dare.", "com.tevra.blocks", 0x5CBB4C},
                 {"Tiny Tanks", "Little tanks, big battles.", "com.tevra.tanks", 0x8B5CF6},
                 {"Fish Friends", "Feed and grow your own reef.", "com.tevra.fish", 0xFF8A3D}};
    nlohmann::json list = nlohmann::json::array();
    for (const auto& g : games) {
      list.push_back({{"nm", g.name}, {"ds", g.description}, {"ic", std::string(g.id) + ".png"}, {"id", g.id}});
      icons_[std::string(g.id) + ".png"] = iconBytes(g.colour);
    }
    // The handler outlives this constructor, so it takes its own copy of the list. Its answers
    // have an order of precedence: a body set by replyWith(), then brokenStatus, then the six
    // games.
    server.http().Post(kServicePath, [this, list](const httplib::Request&, httplib::Response& res) {
      // Holding ends when the test clears the flag, when the server is stopping, or after 1000
      // sleeps of 5 ms, about five seconds, so a forgotten hold cannot block the thread for good.
      for (int i = 0; i < 1000 && hold && !server.stopping; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // The lock lasts for the whole if statement, so body_ cannot change between the emptiness
      // check and the copy into the response.
      if (std::lock_guard lock(bodyMutex_); !body_.empty()) {
        res.set_content(body_, "application/json");
        return;
      }
      if (int status = brokenStatus) {
        res.status = status;
        // Status 200 comes with JSON cut off in the middle, so the request succeeds and only
        // parsing can fail; other statuses carry an HTML page.
        res.set_content(status == 200 ? "{\"url\": [" : "<html>Internal Server Error</html>", "text/html");
        return;
      }
      // The icon base address is asked of the server on each request, because the server is not
      // yet started when the handler is registered.
      res.set_content(nlohmann::json{{"url", server.url("/icons/")}, {"list", list}}.dump(), "application/json");
    });
    server.http().Get(R"(/icons/([\w.]+))", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // A name is noted before the look-up, so icons that end in a 404 count too, while asking
        // twice for the same one counts once.
        std::lock_guard lock(bodyMutex_);
        iconsAsked_.insert(req.matches[1]);
      }
      auto it = icons_.find(req.matches[1]);
      if (it == icons_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "image/png");
    });
    // Starting comes last: from here on handlers may run on other threads, and they read icons_
    // without a lock because nothing changes it any more.
    server.start();
  }
  std::string serviceUrl() const { return server.url(kServicePath); }
  // How many different icons were asked for.
  size_t iconsAsked() {
    std::lock_guard lock(bodyMutex_);
    return iconsAsked_.size();
  }
  // From now on the list request gets this body instead of the six games.
  void replyWith(std::string body) {
    std::lock_guard lock(bodyMutex_);
    body_ = std::move(body);
  }

  test::LocalHttpServer server;
  // Atomic because the test sets it while a handler may be polling it.
  std::atomic<bool> hold{false};
  std::atomic<int> brokenStatus{0};  // when set, the list request gets this status and no list (200: bad JSON)

 private:
  std::map<std::string, std::string> icons_;
  // Guards body_ and iconsAsked_, which the test and the handlers both touch.
  std::mutex bodyMutex_;
  // Empty means no replacement, so the list request goes on to brokenStatus or the six games.
  std::string body_;
  std::set<std::string> iconsAsked_;
};

// GoogleTest builds a new fixture for each test, so each one starts with its own service, a
// request count of zero and an empty directory.
class MoreGamesBinary : public testing::Test {
 protected:
  void SetUp() override { dir_ = test::makeTempDir("skivo-e2e-"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Starts the game once and feeds the script through standard input. Runs within one test share
  // the same data directory, so a later run finds what an earlier one saved; a test that wants a
  // fresh start must delete "data" itself.
  test::ChildResult run(std::vector<std::string> args, const std::string& script) {
    test::ChildRun child;
    child.args = {SKIVO_BIN, "--headless", "--ads",    "none", "--data-dir", (dir_ / "data").string(),
                  "--seed",  "1",          "--script", "-"};
    child.args.insert(child.args.end(), args.begin(), args.end());
    child.stdinText = script;
    return test::runChild(child, dir_);
  }

  Service service;
  std::filesystem::path dir_;
};

TEST_F(MoreGamesBinary, ThePanelListsTheServicesGamesAndAnEntryOpensItsStorePage) {
  auto r = run({"--promo-url", service.serviceUrl()},
               "wait 8\ntap moreGamesBtn\nwait 1\ncontrols\nprobe 0/gameName\ntap 0\ndump\n");
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = r.lines();
  // Of the script's commands only controls, probe and dump print, one JSON line each and in script
  // order, which is why the checks below go by index.
  ASSERT_EQ(lines.size(), 3u) << r.out;
  auto controls = nlohmann::json::parse(lines[0]);
  for (const char* name : {"closeMoreGamesBtn", "privacyBtn", "0", "1", "2"})
    EXPECT_NE(std::find(controls.begin(), controls.end(), name), controls.end()) << name << " in " << lines[0];
  EXPECT_EQ(std::find(controls.begin(), controls.end(), "homePlayBtn"), controls.end())
      << "the panel covers the home screen";
  EXPECT_EQ(nlohmann::json::parse(lines[1])["text"], "Road Rush");
  auto urls = nlohmann::json::parse(lines[2])["urls"];
  ASSERT_EQ(urls.size(), 1u) << lines[2];
  EXPECT_NE(urls[0].get<std::string>().find("/store/apps/details?id=com.tevra.roadrush"), std::string::npos);
  EXPECT_NE(r.err.find("Load From server"), std::string::npos);
  // One POST and six icon requests; a repeated list request or an icon fetched twice would raise
  // the number.
  EXPECT_EQ(service.server.requests(), 7) << "the list and six icons";
}

TEST_F(MoreGamesBinary, ThePanelAndItsEntriesAreNamedAfterTheirFields) {
  auto r = run({"--promo-url", service.serviceUrl()},
               "wait 8\ntap moreGamesBtn\nwait 1\nprobe moreGameScreen\nprobe content\nprobe 1/gameIcon\n"
               "probe 1/gameName\nprobe 1/gameDescription\n");
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = r.lines();
  ASSERT_EQ(lines.size(), 5u) << r.out << r.err;
  for (const auto& line : lines) EXPECT_EQ(nlohmann::json::parse(line)["active"], true) << line;
  EXPECT_EQ(nlohmann::json::parse(lines[3])["text"], "Coin Catcher");
  EXPECT_EQ(nlohmann::json::parse(lines[4])["text"], "Catch every coin before it lands!");
}

TEST_F(MoreGamesBinary, OfflineTheErrorTextShowsAtOnceAndNothingIsAsked) {
  // Offline from the start, or switched off by the script before the panel opens.
  for (bool flag : {true, false}) {
    SCOPED_TRACE(flag ? "--offline" : "network off");
    std::vector<std::string> args = {"--promo-url", service.serviceUrl()};
    if (flag) args.push_back("--offline");
    // The second pass must not start with anything the first one saved.
    std::filesystem::remove_all(dir_ / "data");
    auto r = run(args,
                 std::string(flag ? "" : "network off\n") +
                     "wait 8\ntap moreGamesBtn\nframes 1\nprobe errorText\nprobe loaderImage\nwait 2\ncontrols\n");
    ASSERT_EQ(r.code, 0) << r.err;
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(nlohmann::json::parse(lines[0])["active"], true) << "on the panel's first frame";
    EXPECT_EQ(nlohmann::json::parse(lines[1])["active"], false);
    // Compared as a whole string two seconds later, so an entry that turned up late would fail it.
    EXPECT_EQ(lines[2], R"(["closeMoreGamesBtn","privacyBtn"])");
  }
  // Checked after both passes: the service was up the whole time, so zero means the game did not
  // even try.
  EXPECT_EQ(service.server.requests(), 0);
}

TEST_F(MoreGamesBinary, ABadReplyOnALaterDayShowsTheListKeptFromAGoodDay) {
  for (int status : {500, 200}) {
    SCOPED_TRACE(status == 200 ? "bad JSON" : "status 500");
    // Clearing the data makes the kept list come from this pass's good day, not from the previous
    // pass.
    std::filesystem::remove_all(dir_ / "data");
    // The previous pass left the service broken, and the good day needs it working.
    service.brokenStatus = 0;
    auto day1 = run({"--promo-url", service.serviceUrl(), "--today", "24/12/2026"},
                    "wait 8\ntap moreGamesBtn\nwait 1\nprobe 2/gameName\n");
    ASSERT_EQ(day1.code, 0) << day1.err;
    ASSERT_EQ(nlohmann::json::parse(day1.out)["text"], "Sky Hopper") << day1.out;
    // The service breaks between the two runs while the data directory stays, so the second run
    // can show games only from what the first one kept.
    service.brokenStatus = status;
    auto day2 = run({"--promo-url", service.serviceUrl(), "--today", "25/12/2026"},
                    "wait 8\ntap moreGamesBtn\nwait 1\nprobe errorText\nprobe 2/gameName\ncontrols\n");
    ASSERT_EQ(day2.code, 0) << day2.err;
    auto lines = day2.lines();
    ASSERT_EQ(lines.size(), 3u) << day2.out << day2.err;
    EXPECT_EQ(nlohmann::json::parse(lines[0])["active"], false) << "no \"No games to show\"";
    EXPECT_EQ(nlohmann::json::parse(lines[1])["text"], "Sky Hopper");
    auto controls = nlohmann::json::parse(lines[2]);
    EXPECT_NE(std::find(controls.begin(), controls.end(), "0"), controls.end()) << lines[2];
    EXPECT_NE(day2.err.find("the kept list stays"), std::string::npos) << day2.err;
  }
}

TEST_F(MoreGamesBinary, AReplyCannotAddLinesToTheLog) {
  // Icon addresses that hold line breaks, in the path and in the host.
  const std::string forged = "\r\n[error] forged line";
  // dump() writes the control characters as JSON escapes, so the reply itself is valid and the raw
  // characters appear only once the client has parsed it.
  service.replyWith(nlohmann::json{{"url", service.server.url("/icons/")},
                                   {"list",
                                    {{{"nm", "A"}, {"ds", "a"}, {"ic", "a.png" + forged}, {"id", "com.a"}},
                                     {{"nm", "B"}, {"ds", "b"}, {"ic", "b.png\rforged line\x1B[2J"}, {"id", "com.b"}}}}}
                        .dump());
  auto r = run({"--promo-url", service.serviceUrl()}, "wait 8\ntap moreGamesBtn\nwait 2\n");
  ASSERT_EQ(r.code, 0) << r.err;
  int mentioned = 0;
  std::istringstream err(r.err);
  // getline splits at line feeds, so an unescaped one would put the forged text at the start of a
  // line, which the two rfind checks catch; carriage returns and escape characters are looked for
  // separately.
  for (std::string line; std::getline(err, line);) {
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    EXPECT_EQ(line.find('\x1B'), std::string::npos) << line;
    EXPECT_NE(line.rfind("forged", 0), 0u) << "a line of its own: " << line;
    EXPECT_NE(line.rfind("[error] forged", 0), 0u) << "a line of its own: " << line;
    mentioned += line.find("forged line") != std::string::npos;
  }
  // Without this the loop would also pass if the failed icons were not logged at all.
  EXPECT_GT(mentioned, 0) << "the failed icons are logged, escaped:\n" << r.err;
}

TEST_F(MoreGamesBinary, AReplyOfTheLargestSizeIsListedAndOnlyEntriesNearTheWindowCost) {
  // As many entries as the client's 1 MiB bound lets a reply hold.
  nlohmann::json list = nlohmann::json::array();
  // Starts at 200 to allow for the text around the list, and the loop stops 200 short of the bound
  // to leave a margin.
  size_t bytes = 200;
  int count = 0;
  for (; bytes < (1u << 20) - 200; ++count) {
    const std::string n = std::to_string(count);
    nlohmann::json e = {{"nm", std::string("Game ").append(n)}, {"ds", ""}, {"ic", n}, {"id", n}};
    // Measured before the entry is moved away, plus one for the comma. An entry with a five-digit
    // number takes 53 + 1 bytes, so a little over 20000 fit.
    bytes += e.dump().size() + 1;
    list.push_back(std::move(e));
  }
  service.replyWith(nlohmann::json{{"url", service.server.url("/icons/")}, {"list", list}}.dump());
  const std::string last = std::to_string(count - 1);
  auto r = run({"--promo-url", service.serviceUrl()},
               "wait 8\ntap moreGamesBtn\nwait 20\nprobe " + last + "/gameName\ncontrols\n");
  ASSERT_EQ(r.code, 0) << r.err.substr(0, 2000);
  auto lines = r.lines();
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_EQ(nlohmann::json::parse(lines[0])["text"], std::string("Game ").append(last)) << "every entry is built";
  auto controls = nlohmann::json::parse(lines[1]);
  EXPECT_NE(std::find(controls.begin(), controls.end(), "0"), controls.end()) << lines[1];
  // The panel's own two buttons are in this list as well, so only a handful of entries may be.
  EXPECT_LT(controls.size(), 10u) << "only what the window shows: " << lines[1];
  // The list, and the icons of the entries a player can scroll to soon; not tens of thousands.
  EXPECT_GT(count, 20000);
  // These icon names are plain numbers the service does not have, but it records them before
  // answering 404, so the count still shows how many were asked for.
  EXPECT_LE(service.iconsAsked(), 20u) << "icons asked for entries far from the window";
}

// Loading (the service holds its reply), listed with icons, and empty (offline).
TEST(MoreGamesScreens, LoadingListedAndEmptyAreDrawn) {
  Service service;
  std::filesystem::path out;
  if (const char* keep = std::getenv("SKIVO_MORE_GAMES_SHOTS"))
    out = keep;
  else
    out = test::makeTempDir("skivo-shots-");
  // Opens the panel, lets `ready` come true (frames with real time between them,
  // for the network), and draws it.
  auto shoot = [&](bool offline, const std::string& file, const std::function<bool()>& ready) {
    test::Harness::Config c;
    c.ads.enabled = false;
    c.offline = offline;
    c.promoUrl = service.serviceUrl();
    test::Harness h(c);
    // A failed ASSERT leaves only this lambda, not the test; the ok() checks on the pictures
    // further down stop the test if one is missing.
    ASSERT_TRUE(h.run("wait 8\ntap moreGamesBtn\nwait 0.3").ok);
    // Gives up after 3000 rounds of one frame and at least a millisecond, so a reply that never
    // comes ends in the failure below instead of a hang.
    for (int i = 0; i < 3000 && !ready(); ++i) {
      h.frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ready()) << file;
    auto r = h.run("shot " + (out / file).string());
    ASSERT_TRUE(r.ok) << r.error;
  };
  auto iconsIn = [](size_t count) {
    // The panel may not exist yet, so each step is checked. It is ready when the number of entries
    // matches and the image on each entry's first child has its texture bytes.
    auto* panel = game::MoreGames::inst.get();
    auto* content = panel ? panel->content.get() : nullptr;
    if (!content || content->childCount() != count) return false;
    for (auto* e : content->children())
      if (!e->child(0)->get<eng::ui::RawImage>()->texture->bytes) return false;
    return true;
  };
  service.hold = true;
  // Nothing to wait for here: the held reply keeps the panel loading, so the picture is taken
  // right away.
  shoot(false, "more-games-loading.png", [] { return true; });
  service.hold = false;
  shoot(false, "more-games.png", [&] { return iconsIn(6); });
  shoot(true, "more-games-empty.png", [] { return true; });
  // Short, long and five-line texts, and ~100 KB ones: each entry keeps to its own box.
  std::string huge;
  while (huge.size() < 100000) huge += "Endless words about this game. ";
  auto entry = [&](const std::string& name, const std::string& description, const char* id) {
    return nlohmann::json{{"nm", name}, {"ds", description}, {"ic", std::string(id) + ".png"}, {"id", id}};
  };
  // Comes after the other pictures because the replacement body stays in force. The four ids are
  // ones the service has icons for, otherwise iconsIn(4) could not come true.
  service.replyWith(nlohmann::json{
      {"url", service.server.url("/icons/")},
      {"list",
       {entry("Road Rush", "Race through neon city streets.", "com.tevra.roadrush"),
        entry("Coin Catcher Championship Deluxe Edition",
              "Catch every coin before it lands, then catch the ones that bounce, and the rest.", "com.tevra.coins"),
        entry("Sky Hopper", "One\nTwo\nThree\nFour\nFive", "com.tevra.sky"), entry(huge, huge, "com.tevra.blocks")}}}
                        .dump());
  shoot(false, "more-games-long-texts.png", [&] { return iconsIn(4); });

  test::ShotImage loading(out / "more-games-loading.png"), listed(out / "more-games.png"),
      empty(out / "more-games-empty.png");
  test::ShotImage longTexts(out / "more-games-long-texts.png");
  ASSERT_TRUE(loading.ok() && listed.ok() && empty.ok() && longTexts.ok());
  // The spinner is the blue ring at the centre; the list holds icons of six colours.
  EXPECT_GT(loading.distinctColours(310, 610, 100, 100), 8u);
  EXPECT_GT(listed.distinctColours(80, 240, 140, 760), 60u) << "the icons are drawn";
  // The band with the message is measured against a strip lower down in the same picture, so no
  // fixed number of background colours is assumed.
  EXPECT_GT(empty.distinctColours(80, 520, 560, 260), empty.distinctColours(80, 800, 560, 100)) << "the message";
  // Only the temporary directory is deleted; one named by the variable belongs to the caller and
  // keeps its pictures.
  if (!std::getenv("SKIVO_MORE_GAMES_SHOTS")) std::filesystem::remove_all(out);
}

}  // namespace
