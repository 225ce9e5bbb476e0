// Where a shared picture goes: the user-dirs file read as data (only $HOME
// expanded), the fallback to ~/Pictures, and a file name that never replaces
// one already there.
#include "engine/platform/pictures_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "support/log_lines.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// One row of the table below: what the user-dirs file says, whether HOME is known, and the folder
// that must come out.
struct UserDirsCase {
  const char* name;
  const char* fileText;                 // null: no user-dirs file
  bool home;                            // whether HOME is set
  std::optional<std::string> expected;  // relative to HOME when it starts without '/'; nullopt: no folder
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// struct's raw bytes.
void PrintTo(const UserDirsCase& c, std::ostream* os) { *os << c.name; }

class PicturesFolder : public testing::TestWithParam<UserDirsCase> {};

TEST_P(PicturesFolder, ComesFromTheUserDirsFileOrHome) {
  const UserDirsCase& c = GetParam();
  test::TempDir dir("skivo-pictures-");
  const fs::path home = dir / "home", config = dir / "config";
  fs::create_directories(config);
  if (c.fileText) test::writeFile(config / "user-dirs.dirs", c.fileText);
  // Named strings, because env is built from their c_str() pointers: a temporary from string()
  // would be gone before the lookup reads it.
  const std::string homeText = home.string(), configText = config.string();
  eng::UserEnvironment env{c.home ? homeText.c_str() : nullptr, configText.c_str()};

  std::string error;
  // Stands before the lookup so that it catches whatever the lookup logs.
  test::LogLines log;
  auto found = eng::picturesFolder(env, &error);
  EXPECT_EQ(log.lines(), std::vector<std::string>{}) << "a file, or none, is nothing to warn of";
  if (!c.expected) {
    EXPECT_FALSE(found) << *found;
    EXPECT_EQ(error, "HOME is not set");
    return;
  }
  ASSERT_TRUE(found) << error;
  // An absolute expectation is taken as it is, any other is joined to the test's home: "Bilder"
  // becomes <dir>/home/Bilder, "/srv/shots/mine" stays. front() needs a non-empty text, so a row
  // must not expect "".
  const fs::path want = c.expected->front() == '/' ? fs::path(*c.expected) : home / *c.expected;
  EXPECT_EQ(*found, want);
}

// TheDesktopsOwnFile packs several traps into one file: a key that merely begins like the wanted
// one, blanks before the key and around the equals sign, a space inside the path and a CR before
// the line end. Entries that cannot be used give the same answer as no entry, which is ~/Pictures
// with HOME set and no folder without it. An absolute entry needs no HOME.
INSTANTIATE_TEST_SUITE_P(
    UserDirs, PicturesFolder,
    testing::Values(
        UserDirsCase{"HomeRelative", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", true, "Bilder"},
        UserDirsCase{"QuotedAbsolute", "XDG_PICTURES_DIR=\"/srv/shots/mine\"\n", true, "/srv/shots/mine"},
        UserDirsCase{"TheDesktopsOwnFile",
                     "# Written by the desktop; edit a line to move a folder.\n"
                     "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                     "XDG_PICTURESQUE_DIR=\"$HOME/Wrong\"\n"
                     "  XDG_PICTURES_DIR = \"$HOME/Fotos mit Leerzeichen\"\r\n"
                     "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
                     true, "Fotos mit Leerzeichen"},
        UserDirsCase{"ACommentedOutLineIsNotRead", "# XDG_PICTURES_DIR=\"$HOME/Old\"\n", true, "Pictures"},
        UserDirsCase{"MissingFile", nullptr, true, "Pictures"},
        UserDirsCase{"NoEntry", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", true, "Pictures"},
        UserDirsCase{"TheLastEntryCounts", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", true, "B"},
        // Never a command: the text is only ever a path.
        UserDirsCase{"ACommandIsNotRun", "XDG_PICTURES_DIR=\"$(touch /tmp/skivo-ran)\"\n", true, "Pictures"},
        UserDirsCase{"AnotherVariableIsNotExpanded", "XDG_PICTURES_DIR=\"$USER/Pics\"\n", true, "Pictures"},
        UserDirsCase{"ARelativePathIsIgnored", "XDG_PICTURES_DIR=\"Pics\"\n", true, "Pictures"},
        UserDirsCase{"AnUnclosedQuoteIsIgnored", "XDG_PICTURES_DIR=\"$HOME/Open\n", true, "Pictures"},
        UserDirsCase{"NoHomeButAnAbsoluteEntry", "XDG_PICTURES_DIR=\"/srv/shots\"\n", false, "/srv/shots"},
        UserDirsCase{"NoHomeAndAHomeEntry", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", false, std::nullopt},
        UserDirsCase{"NoHomeNoFile", nullptr, false, std::nullopt}),
    [](const testing::TestParamInfo<UserDirsCase>& i) { return std::string(i.param.name); });

TEST(PicturesFolderConfig, WithoutXdgConfigHomeTheFileIsReadFromHomesDotConfig) {
  test::TempDir dir("skivo-pictures-");
  fs::create_directories(dir / ".config");
  test::writeFile(dir / ".config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  const std::string home = dir.path().string();
  // The cast gives both list elements the type const char*, without which the loop's list has no
  // single type. A relative config folder must be treated like an unset one, so both rounds find
  // the file under .config.
  for (const char* configHome : {static_cast<const char*>(nullptr), "relative/config"}) {
    auto found = eng::picturesFolder({home.c_str(), configHome}, nullptr);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, dir / "Bilder") << (configHome ? configHome : "unset");
  }
}

// A user-dirs file that is not a file (a named pipe nobody writes to, a folder)
// is passed over at once, saying so: the lookup falls back to ~/Pictures.
TEST(PicturesFolderConfig, AUserDirsEntryThatIsNotAFileIsPassedOver) {
  for (bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a named pipe" : "a folder");
    test::TempDir dir("skivo-pictures-");
    const fs::path entry = dir / ".config" / "user-dirs.dirs";
    // For the pipe only the parent folder is made, leaving the name free for mkfifo; otherwise the
    // entry itself becomes a folder.
    fs::create_directories(pipe ? entry.parent_path() : entry);
    if (pipe) {
      ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
    }
    const std::string home = dir.path().string();
    test::LogLines log;
    // Runs on its own thread because opening a pipe for reading blocks until a writer comes: a
    // lookup that hangs then fails the test after 60 seconds instead of stopping the whole run.
    auto lookup = std::async(std::launch::async, [&] { return eng::picturesFolder({home.c_str(), nullptr}, nullptr); });
    const bool answered = lookup.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // The future of std::async waits for its task when destroyed, so the failing ASSERT below
    // could not leave the test while the reader is stuck. Opening and closing the write end gives
    // that reader an end of file; O_NONBLOCK keeps this open from blocking in turn when nobody
    // reads.
    if (!answered && pipe) ::close(::open(entry.c_str(), O_WRONLY | O_NONBLOCK));  // lets the stuck read end
    ASSERT_TRUE(answered) << "the lookup blocked on it";
    auto found = lookup.get();
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, dir / "Pictures");
    EXPECT_EQ(log.count(entry.string() + " is not a regular file"), 1) << testing::PrintToString(log.lines());
  }
}

TEST(NewPictureFile, MakesTheFolderAndNeverReplacesAFile) {
  test::TempDir dir("skivo-pictures-");
  const fs::path pictures = dir / "deep" / "Pictures";
  // 24 Dec 2026 15:30:00 in local time, whatever the zone.
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026.
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 24;
  local.tm_hour = 15;
  local.tm_min = 30;
  // A negative value has mktime work out itself whether summer time applies, so the hour stays 15
  // in the local zone.
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);

  std::string error;
  auto first = eng::newPictureFile(pictures, "Skivo", when, &error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->filename(), "Skivo-20261224-153000.png");
  // The file exists as soon as its name is handed out, which is what claims the name.
  EXPECT_TRUE(fs::exists(*first));
  test::writeFile(*first, "a picture already there");
  // Same folder, same name and same second three times over: the number starts at 2 and goes up.
  // Nothing is written to the second file, yet the third call passes it by, since the empty file
  // already holds its name.
  auto second = eng::newPictureFile(pictures, "Skivo", when, &error);
  auto third = eng::newPictureFile(pictures, "Skivo", when, &error);
  ASSERT_TRUE(second && third) << error;
  EXPECT_EQ(second->filename(), "Skivo-20261224-153000-2.png");
  EXPECT_EQ(third->filename(), "Skivo-20261224-153000-3.png");
  EXPECT_EQ(test::readFile(*first), "a picture already there");

  // A folder that cannot be made: a file stands where it would go.
  test::writeFile(dir / "blocked", "");
  EXPECT_FALSE(eng::newPictureFile(dir / "blocked" / "Pictures", "Skivo", when, &error));
  EXPECT_NE(error.find("cannot make"), std::string::npos) << error;
}

// The home folder must match up to a slash: /home/anabel begins with the text /home/ana but is
// another folder, so its path stays whole. A slash at the end of the home path makes no
// difference, and without a home the path comes back unchanged.
TEST(WithTilde, WritesTheHomeFolderAsATilde) {
  EXPECT_EQ(eng::withTilde("/home/ana/Pictures/a.png", "/home/ana"), "~/Pictures/a.png");
  EXPECT_EQ(eng::withTilde("/home/ana/Pictures/a.png", "/home/ana/"), "~/Pictures/a.png");
  EXPECT_EQ(eng::withTilde("/home/anabel/a.png", "/home/ana"), "/home/anabel/a.png");
  EXPECT_EQ(eng::withTilde("/srv/a.png", nullptr), "/srv/a.png");
}

}  // namespace
