// `shot`: the current frame drawn by the software renderer into a PNG.
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "app/ui_access.h"
#include "support/harness.h"
#include "support/live_child.h"
#include "test_scene.h"

namespace {

// Lets a unique_ptr own a surface, so the ASSERT lines that leave a test early still release it.
struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Each test gets a fresh folder, and TearDown removes it with all it holds even after a failed
// ASSERT.
class Shot : public testing::Test {
 protected:
  void SetUp() override {
    // The scene must be registered before a Harness is built on kIndex.
    test::TestScene::registerOnce();
    dir_ = test::makeTempDir("skivo-shot-");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  static test::Harness::Config scene() {
    test::Harness::Config c;
    c.scene = test::TestScene::kIndex;
    return c;
  }
  std::filesystem::path dir_;
};

TEST_F(Shot, SavesTheFrameAsItLooks) {
  test::Harness h(scene());
  auto file = dir_ / "frame one.png";
  auto r = h.run("frames 2\nshot " + file.string());
  ASSERT_TRUE(r.ok) << r.error;
  std::unique_ptr<SDL_Surface, SurfaceFree> png(IMG_Load(file.c_str()));
  ASSERT_NE(png, nullptr) << IMG_GetError();
  // RGBA32 means red, green, blue, alpha in byte order on either endianness, so p[0] to p[2] below
  // hold whatever format the PNG decoded to.
  std::unique_ptr<SDL_Surface, SurfaceFree> rgba(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_RGBA32, 0));
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 720);
  EXPECT_EQ(rgba->h, 1280);
  // Inside okBtn, beside its label: the button's default green fill (0x5CBB4C).
  auto centre = app::ui::controlCentre(h.world(), "okBtn");
  ASSERT_TRUE(centre);
  // The picture has the window's size, so the control's centre serves directly as a pixel
  // position. The 110 pixels to the right step past the label's glyphs.
  int x = static_cast<int>(centre->x) + 110, y = static_cast<int>(centre->y);
  // Rows are pitch bytes apart, which may be more than width * 4.
  const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
  EXPECT_NEAR(p[0], 0x5C, 12);
  EXPECT_NEAR(p[1], 0xBB, 12);
  EXPECT_NEAR(p[2], 0x4C, 12);
  // Taking a shot runs no frame.
  EXPECT_EQ(h.world().clock.frame, 2u);
}

TEST_F(Shot, AnUnwritablePathIsAScriptError) {
  test::Harness h(scene());
  // A regular file used as a parent folder makes the write fail for any user, whereas permission
  // bits would not stop root.
  auto blocker = dir_ / "file";
  std::ofstream(blocker) << "x";
  auto r = h.run("frames 1\nshot " + (blocker / "x.png").string() + "\ndump");
  EXPECT_FALSE(r.ok);
  // rfind from position 0 tests a prefix, so the system's reason after it is left open.
  EXPECT_EQ(r.error.rfind("line 2: shot " + (blocker / "x.png").string() + ": cannot write the PNG", 0), 0u) << r.error;
  EXPECT_TRUE(r.out.empty());
}

namespace fs = std::filesystem;

// Checks the signature first, then decodes the whole picture, so a truncated file or a frame of
// another size fails too. Empty or short input fails the comparison.
bool isPng(const std::string& bytes) {
  static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.compare(0, kSignature.size(), kSignature) != 0) return false;
  // The stream reads the string's memory without copying it, so bytes must outlive the decoding.
  // The 1 passed to IMG_Load_RW closes the stream, even when loading fails.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  std::unique_ptr<SDL_Surface, SurfaceFree> png(IMG_Load_RW(rw, 1));
  return png && png->w == 720 && png->h == 1280;
}

TEST_F(Shot, ReplacesOnlyARegularFileAndALinksTargetInItsOwnFolder) {
  fs::create_directories(dir_ / "elsewhere");
  std::ofstream(dir_ / "old.png") << "old";
  std::ofstream(dir_ / "elsewhere" / "kept.png") << "old";
  // A relative target is resolved from the link's own folder, here dir_.
  fs::create_symlink("elsewhere/kept.png", dir_ / "link.png");
  fs::create_symlink(dir_ / "link.png", dir_ / "link-to-link.png");
  fs::create_symlink("elsewhere/new.png", dir_ / "dangling.png");
  struct Case {
    const char* shot;     // the name given to `shot`
    const char* written;  // the file that holds the picture after it
  } cases[] = {
      {"missing.png", "missing.png"},        {"old.png", "old.png"},
      {"link.png", "elsewhere/kept.png"},    {"link-to-link.png", "elsewhere/kept.png"},
      {"dangling.png", "elsewhere/new.png"},
  };
  test::Harness h(scene());
  for (const Case& c : cases) {
    // Two cases end in kept.png. Without this reset the second could pass on the picture left by
    // the first.
    std::ofstream(dir_ / "elsewhere" / "kept.png", std::ios::trunc) << "old";
    auto r = h.run("frames 1\nshot " + (dir_ / c.shot).string());
    ASSERT_TRUE(r.ok) << c.shot << ": " << r.error;
    // symlink_status does not follow links, so a link standing at the written path fails here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / c.written))) << c.shot;
    EXPECT_TRUE(isPng(test::readFile(dir_ / c.written))) << c.shot << " wrote " << c.written;
  }
  for (const char* link : {"link.png", "link-to-link.png", "dangling.png"})
    EXPECT_TRUE(fs::is_symlink(dir_ / link)) << link << " is still a link";
  for (const fs::path& folder : {dir_, dir_ / "elsewhere"})
    for (const auto& e : fs::directory_iterator(folder))
      EXPECT_NE(e.path().extension(), ".part") << e.path() << " was left behind";
}

// Drains a named pipe on a thread of its own while the game writes into it.
class PipeReader {
 public:
  // Without O_NONBLOCK this open would wait for a writer, and the writer starts only after the
  // constructor returns.
  explicit PipeReader(const fs::path& fifo) : fd_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)) {
    thread_ = std::thread([this] {
      for (;;) {
        // The 20 ms limit lets the loop notice finished_ when no data arrives.
        pollfd p{fd_, POLLIN, 0};
        ::poll(&p, 1, 20);
        char chunk[65536];
        // Gives 0 while no writer has the pipe open and -1 while one has written nothing. Neither
        // ends the loop by itself.
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
          bytes_.append(chunk, size_t(n));
        } else if (finished_) {
          return;  // the writer is done and the pipe is empty
        }
      }
    });
  }
  ~PipeReader() {
    // The thread must be joined before its descriptor is closed and before thread_ is destroyed.
    finish();
    ::close(fd_);
  }
  // What came through, once the writer is done.
  const std::string& finish() {
    finished_ = true;
    // The destructor calls finish() again, when there is nothing left to join. After the join
    // bytes_ is no longer shared.
    if (thread_.joinable()) thread_.join();
    return bytes_;
  }

 private:
  int fd_;
  std::atomic<bool> finished_{false};
  std::string bytes_;
  std::thread thread_;
};

TEST_F(Shot, APipeIsWrittenThroughAndADeviceErrorIsAScriptErrorOfItsLine) {
  test::Harness h(scene());
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    // The inner scope closes the read end, which leaves the pipe without a reader for the first
    // case below.
    PipeReader reader(fifo);
    auto r = h.run("frames 1\nshot " + fifo.string());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(isPng(reader.finish())) << "the picture came through the pipe";
  }
  struct Case {
    const char* name;
    fs::path shot;
    const char* error;
  } cases[] = {
      {"a pipe nothing reads", fifo, "nothing reads the pipe"},
      {"a link to a full device", dir_ / "full.png", "No space left on device"},
      {"a folder", dir_ / "folder.png", "Is a directory"},
  };
  fs::create_symlink("/dev/full", dir_ / "full.png");
  fs::create_directory(dir_ / "folder.png");
  for (const Case& c : cases) {
    auto r = h.run("frames 1\nshot " + c.shot.string() + "\ndump");
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.error, "line 2: shot " + c.shot.string() + ": cannot write the PNG: " + c.error) << c.name;
    // No output from dump shows that the script stopped at the failed shot.
    EXPECT_TRUE(r.out.empty()) << c.name;
  }
  struct stat st;
  // lstat looks at the name itself, so a regular file put in the pipe's place would be caught.
  EXPECT_TRUE(::lstat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
  EXPECT_TRUE(fs::is_symlink(dir_ / "full.png"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.png"));
  for (const auto& e : fs::directory_iterator(dir_)) EXPECT_NE(e.path().extension(), ".part") << e.path();
}

TEST_F(Shot, ToStandardOutputPipesThePicture) {
  // The game's standard output is a pipe here, as in `skivo ... | viewer`.
  test::LiveChild game({SKIVO_BIN, "--headless", "--data-dir", (dir_ / "data").string(), "--script", "-"},
                       dir_ / "stderr");
  ASSERT_TRUE(game.send("frames 2\nshot /dev/stdout\n"));
  game.closeInput();
  // Read before waiting: a picture larger than the pipe's buffer would block the game in its
  // write, and wait() would never return.
  const std::string out = game.readToEnd();
  EXPECT_EQ(game.wait(), 0) << test::readFile(dir_ / "stderr");
  EXPECT_TRUE(isPng(out)) << out.size() << " bytes";
}

}  // namespace
