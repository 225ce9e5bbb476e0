// Sharing a result through the built game: the share button of the endless
// game-over card and of the level-complete panel copies the text with the score
// and the store link, saves a picture of the screen in the pictures folder and
// says where for two seconds; a picture that cannot be saved is told instead.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/values.h"
#include "support/child_process.h"
#include "support/live_child.h"
#include "support/shot_image.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// From launch to the game-over card of a short run with a score: the built-in
// player drives a few seconds, then a hand steers into the border.
constexpr const char* kToGameOver =
    "wait 7.5\ntap homePlayBtn\ntap playBtn\nautopilot on\nwait 5\nautopilot off\n"
    "hold left\nwait 3\nrelease\nwait 1.5\n";
// Level 1 played through by the built-in player (seed 5), stopped on its level-complete panel.
constexpr const char* kToLevelComplete = "wait 8\ntap levelModeBtn\nframes 2\nautopilot on\nwait 24.1\nautopilot off\n";

// What the notice says after a picture was saved there: both where it went and
// that the message took the clipboard's place.
std::string savedNotice(const std::string& where) {
  return "Picture saved to " + where + ". Your clipboard now holds the message.";
}

std::string storeLink() {
  return std::string(content::values::kStoreHost) + "/store/apps/details?id=" + content::values::kAppId;
}

class Share : public testing::Test {
 protected:
  void SetUp() override { dir_ = test::makeTempDir("skivo-share-"); }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path home() const { return dir_ / "home"; }

  struct Played {
    int code = -1;
    std::vector<json> lines;  // one per dump or probe
    std::string err;
  };
  // The game, headless, with HOME in the test's folder (unless home is false)
  // and the user-dirs file read from config when one is given.
  Played play(const std::string& script, const std::string& seed = "1", bool withHome = true,
              const fs::path& config = {}, const std::string& ads = "none") {
    test::ChildRun child;
    child.args = {SKIVO_BIN, "--headless", "--data-dir", (dir_ / "data").string(),
                  "--seed",  seed,         "--ads",      ads,
                  "--today", "24/12/2026", "--offline",  "--script",
                  "-"};
    child.stdinText = script;
    child.dropEnv = {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "HOME=", "XDG_CONFIG_HOME="};
    if (withHome) child.addEnv.push_back("HOME=" + home().string());
    if (!config.empty()) child.addEnv.push_back("XDG_CONFIG_HOME=" + config.string());
    test::ChildResult r = test::runChild(child, dir_);
    Played p{r.code, {}, r.err};
    for (auto& line : r.lines()) p.lines.push_back(json::parse(line));
    return p;
  }

  // The picture against a shot of the same screen just before the share: the
  // same size, the same card (the rows of it given, clear of anything that moves
  // from frame to frame), and the game's name across the top in place of what
  // was there.
  void expectThePictureIsTheScreen(const fs::path& picture, const fs::path& shot, int cardTop, int cardBottom) {
    test::ShotImage pic(picture), before(shot);
    ASSERT_TRUE(pic.ok()) << picture << " is not a PNG";
    ASSERT_TRUE(before.ok());
    ASSERT_EQ(pic.width(), before.width());
    ASSERT_EQ(pic.height(), before.height());
    const Area card{60, cardTop, 600, cardBottom - cardTop};
    EXPECT_LT(differing(pic, before, card) * 100, card.pixels()) << "the card on the picture is not the screen's";
    const Area logo{220, 20, 280, 110};
    EXPECT_GT(differing(pic, before, logo) * 2, logo.pixels()) << "the game's name is on the picture";
  }

  struct Area {
    int x, y, w, h;
    long pixels() const { return long(w) * h; }
  };
  // Pixels of an area that differ by more than a faint particle drifting by.
  static long differing(const test::ShotImage& a, const test::ShotImage& b, const Area& area) {
    auto far = [](uint32_t p, uint32_t q) {
      for (int shift = 8; shift < 32; shift += 8)
        if (std::abs(int(p >> shift & 0xff) - int(q >> shift & 0xff)) > 48) return true;
      return false;
    };
    long n = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
      for (int x = area.x; x < area.x + area.w; ++x) n += far(a.at(x, y), b.at(x, y));
    return n;
  }

  fs::path dir_;
};

TEST_F(Share, TheGameOverCardsShareCopiesTheTextSavesThePictureAndSaysWhereForTwoSeconds) {
  const fs::path shot = dir_ / "screen.png";
  auto p = play(std::string(kToGameOver) + "probe goHighScoreText\nshot " + shot.string() +
                "\ntap shareBtn\ndump\nprobe shareNoticeStrip\nprobe shareNoticeText\n"
                "wait 1.9\nprobe shareNoticeStrip\nwait 0.2\nprobe shareNoticeStrip\nprobe gameOverPanel\n");
  ASSERT_EQ(p.code, 0) << p.err;
  ASSERT_EQ(p.lines.size(), 7u);
  const std::string score = p.lines[0]["text"];
  ASSERT_NE(score, "0") << "the run scored";
  const json& shares = p.lines[1]["shares"];
  ASSERT_EQ(shares.size(), 1u);
  const std::string text = shares[0]["text"];
  EXPECT_NE(text.find(score), std::string::npos) << text;
  EXPECT_NE(text.find(storeLink()), std::string::npos) << text;

  const fs::path picture = shares[0]["picture"].get<std::string>();
  EXPECT_EQ(picture.parent_path(), home() / "Pictures") << "made where there was none";
  EXPECT_EQ(picture.filename().string().rfind("Skivo-2", 0), 0u) << picture;
  EXPECT_EQ(picture.extension(), ".png");
  expectThePictureIsTheScreen(picture, shot, 220, 860);

  EXPECT_EQ(p.lines[2]["active"], true) << "the notice is up";
  EXPECT_EQ(p.lines[3]["text"], savedNotice("~/Pictures/" + picture.filename().string()));
  EXPECT_EQ(p.lines[4]["active"], true) << "for two seconds";
  EXPECT_EQ(p.lines[5]["active"], false) << "and then gone";
  EXPECT_EQ(p.lines[6]["active"], true) << "the card stays";
}

TEST_F(Share, TheLevelCompletePanelsShareSavesThePanelOverTheRoadIntoTheUserDirsFolder) {
  const fs::path config = dir_ / "config", shot = dir_ / "screen.png";
  fs::create_directories(config);
  std::ofstream(config / "user-dirs.dirs") << "# the desktop's folders\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  auto p = play(std::string(kToLevelComplete) + "probe levelCompleteScreen\nprobe lgoHighScoreText\nshot " +
                    shot.string() + "\ntap levelShareBtn\ndump\nprobe shareNoticeText\n",
                "5", true, config);
  ASSERT_EQ(p.code, 0) << p.err;
  ASSERT_EQ(p.lines.size(), 4u);
  ASSERT_EQ(p.lines[0]["active"], true) << "level 1 is complete";
  const std::string score = p.lines[1]["text"];
  const json& shares = p.lines[2]["shares"];
  ASSERT_EQ(shares.size(), 1u);
  const std::string text = shares[0]["text"];
  EXPECT_NE(text.find(score), std::string::npos) << "the score on the panel: " << text;
  EXPECT_NE(text.find(storeLink()), std::string::npos) << text;
  const fs::path picture = shares[0]["picture"].get<std::string>();
  EXPECT_EQ(picture.parent_path(), home() / "Bilder");
  expectThePictureIsTheScreen(picture, shot, 400, 850);  // the card under the confetti of the finish
  EXPECT_EQ(p.lines[3]["text"], savedNotice("~/Bilder/" + picture.filename().string()));
}

// With the banner up under the card, the picture is the game's canvas without it.
TEST_F(Share, ThePictureLeavesTheBannerOut) {
  const fs::path shot = dir_ / "screen.png";
  // The launch ad closed first; the banner comes 10 s after the splash.
  const std::string toGameOver =
      "wait 8\ntap adCloseBtn\nwait 0.5\ntap homePlayBtn\ntap playBtn\nautopilot on\nwait 5\nautopilot off\n"
      "hold left\nwait 3\nrelease\nwait 1.5\n";
  auto p = play(toGameOver + "wait 4\nprobe bannerView\nshot " + shot.string() + "\ntap shareBtn\ndump\n", "1", true,
                {}, "fill=1,latency=1,reward=5");
  ASSERT_EQ(p.code, 0) << p.err;
  ASSERT_EQ(p.lines.size(), 2u);
  ASSERT_EQ(p.lines[0]["active"], true) << "the banner is up when the share is made";
  const fs::path picture = p.lines[1]["shares"][0]["picture"].get<std::string>();
  test::ShotImage pic(picture), before(shot);
  ASSERT_TRUE(pic.ok() && before.ok());
  EXPECT_EQ(pic.width(), 720) << "the canvas at its own size";
  EXPECT_EQ(pic.height(), 1280);
  const Area banner{0, 1180, 720, 100};
  EXPECT_GT(differing(pic, before, banner) * 2, banner.pixels()) << "the banner is on the picture";
  const Area card{60, 300, 600, 400};
  EXPECT_LT(differing(pic, before, card) * 100, card.pixels()) << "the card on the picture is not the screen's";
}

TEST_F(Share, TwoSharesInOneSecondGiveTwoPicturesAndNeitherShowsTheNotice) {
  auto p = play(std::string(kToGameOver) + "tap shareBtn\ntap shareBtn\ndump\nprobe shareNoticeText\n");
  ASSERT_EQ(p.code, 0) << p.err;
  const json& shares = p.lines[0]["shares"];
  ASSERT_EQ(shares.size(), 2u);
  const fs::path first = shares[0]["picture"].get<std::string>(), second = shares[1]["picture"].get<std::string>();
  EXPECT_NE(first, second);
  EXPECT_EQ(shares[0]["text"], shares[1]["text"]);
  EXPECT_EQ(p.lines[1]["text"], savedNotice("~/Pictures/" + second.filename().string())) << "the second notice";
  // The second was drawn while the first notice was up: it is kept off that picture too.
  test::ShotImage a(first), b(second);
  ASSERT_TRUE(a.ok() && b.ok());
  const Area strip{20, 24, 680, 120};
  EXPECT_LT(differing(a, b, strip) * 100, strip.pixels()) << "the top of the two pictures differs";
}

// A user-dirs file that is a named pipe nobody writes to: reading it would hold
// the game for ever at the press of Share. It is refused as not a regular file,
// and the picture goes to ~/Pictures as with no such file.
TEST_F(Share, AUserDirsFileThatIsANamedPipeIsPassedOverAndThePictureIsSaved) {
  const fs::path config = dir_ / "config", pipe = config / "user-dirs.dirs";
  fs::create_directories(config);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  test::LiveChild game({SKIVO_BIN, "--headless", "--data-dir", (dir_ / "data").string(), "--seed", "1", "--ads", "none",
                        "--today", "24/12/2026", "--offline", "--script", "-"},
                       dir_ / "stderr", {"HOME=" + home().string(), "XDG_CONFIG_HOME=" + config.string()});
  ASSERT_TRUE(game.send(std::string(kToGameOver) + "tap shareBtn\ndump\n"));
  auto line = game.readLine();
  if (!line) ::close(::open(pipe.c_str(), O_RDWR | O_NONBLOCK));  // lets a blocked read end
  ASSERT_TRUE(line) << "the share blocked on the pipe";
  const json shares = json::parse(*line)["shares"];
  ASSERT_EQ(shares.size(), 1u);
  ASSERT_TRUE(shares[0]["picture"].is_string());
  const fs::path picture = shares[0]["picture"].get<std::string>();
  EXPECT_EQ(picture.parent_path(), home() / "Pictures");
  EXPECT_TRUE(fs::is_regular_file(picture));
  game.closeInput();
  EXPECT_EQ(game.wait(), 0);
}

// A picture that cannot be saved: the notice says why, the log says so, the text still goes.
struct Failure {
  const char* name;
  enum { NoHome, ReadOnlyFolder, FullDisk } kind;
  const char* says;  // in the notice, after "Picture not saved: "
};
void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class ShareFailure : public Share, public testing::WithParamInterface<Failure> {};

TEST_P(ShareFailure, SaysThePictureWasNotSavedAndStillCopiesTheText) {
  const Failure& f = GetParam();
  test::SmallDisk disk(256 * 1024);
  fs::path config;
  if (f.kind != Failure::NoHome) {
    SKIP_UNLESS_MOUNTED(disk);
    config = dir_ / "config";
    fs::create_directories(config);
    fs::create_directories(disk / "Pictures");
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << (disk / "Pictures").string() << "\"\n";
    if (f.kind == Failure::ReadOnlyFolder) {
      ASSERT_TRUE(disk.remount(true));
    }
    if (f.kind == Failure::FullDisk) disk.fill();
  }
  auto p = play(std::string(kToGameOver) + "tap shareBtn\ndump\nprobe shareNoticeStrip\nprobe shareNoticeText\n", "1",
                f.kind != Failure::NoHome, config);
  if (f.kind == Failure::ReadOnlyFolder) disk.remount(false);
  ASSERT_EQ(p.code, 0) << p.err;
  ASSERT_EQ(p.lines.size(), 3u);
  const json& shares = p.lines[0]["shares"];
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_TRUE(shares[0]["picture"].is_null());
  EXPECT_NE(shares[0]["text"].get<std::string>().find(storeLink()), std::string::npos);
  EXPECT_EQ(p.lines[1]["active"], true);
  const std::string notice = p.lines[2]["text"];
  EXPECT_EQ(notice.rfind("Picture not saved: ", 0), 0u) << notice;
  EXPECT_NE(notice.find(f.says), std::string::npos) << notice;
  EXPECT_NE(notice.find("Your clipboard now holds the message."), std::string::npos) << notice;
  EXPECT_NE(p.err.find("share: the picture was not saved"), std::string::npos) << p.err;
  if (f.kind == Failure::FullDisk) {
    EXPECT_TRUE(fs::is_empty(disk / "Pictures")) << "no empty file is left behind";
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, ShareFailure,
                         testing::Values(Failure{"NoHome", Failure::NoHome, "HOME is not set"},
                                         Failure{"ReadOnlyFolder", Failure::ReadOnlyFolder, "Read-only file system"},
                                         Failure{"FullDisk", Failure::FullDisk, "No space left"}),
                         [](const testing::TestParamInfo<Failure>& i) { return std::string(i.param.name); });

}  // namespace
