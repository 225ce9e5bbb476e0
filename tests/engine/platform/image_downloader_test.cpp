/*
 * Runs eng::ImageDownloader against a local HTTP server and a temporary cache folder, and checks
 * the answer it gives, the files it leaves and how many requests it made. The server's handler
 * picks its response by icon name and counts requests under a mutex, while load() steps the
 * world's frames on the test thread until the callback arrives. The cache folder lives as long as
 * the fixture, so a test can plant files first or call load() twice to see what the cache does.
 */
#include "engine/platform/image_downloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "support/local_http_server.h"
#include "support/png_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The starting values mark "no answer yet": load() always passes index 7, so an index still at -1
// means the callback never ran.
struct Answer {
  int calls = 0;
  eng::SpriteRef texture;
  int index = -1;
};

class ImageDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.http().Get(R"(/icons/(\w+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
      std::string name = req.matches[1];
      std::lock_guard lock(servedMutex);
      ++served[name];
      if (name == "broken") {
        res.set_content("<html>not a picture</html>", "text/html");
      } else if (name == "huge") {
        res.set_content(huge, "image/png");
      } else if (name == "missing") {
        res.status = 404;
      } else if (name == "flaky" && served[name] <= 2) {
        // The count goes up before this test, so requests 1 and 2 get the 503 and request 3 falls
        // through to the icon.
        res.status = 503;
      } else {
        res.set_content(icon, "image/png");
      }
    });
    server.start();
  }

  // Loads like the more-games entries do, and runs frames until the answer comes.
  Answer load(const std::string& name, const std::string& file, int retries = 0) {
    Answer a;
    auto loader = eng::ImageDownloader::create(client, 10, dir.path());
    loader->load(
        7, server.url("/icons/" + name + ".png"), file, "DuZevoz", eng::ImageCacheMode::UseCached,
        [&a](eng::SpriteRef t, int index) {
          ++a.calls;
          a.texture = std::move(t);
          a.index = index;
        },
        retries, 10);
    loader.reset();  // the loader keeps itself until it has answered
    // The wait is bounded: after 2000 rounds of at least a millisecond each, a lost answer shows
    // up as calls == 0 instead of a hung test.
    for (int i = 0; i < 2000 && a.calls == 0; ++i) {
      world.frame(eng::World::kHeadlessStep);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 3; ++i) world.frame(eng::World::kHeadlessStep);  // a second answer would come here
    return a;
  }

  fs::path cached(const std::string& file) const { return dir.path() / "DuZevoz" / (file + ".png"); }

  // Must stay above client, which is bound to a system of this world; members are initialised in
  // the order they are declared.
  eng::World world;
  eng::HttpClient& client = world.system<eng::HttpClient>();
  test::LocalHttpServer server;
  test::TempDir dir;
  std::mutex servedMutex;
  std::map<std::string, int> served;  // requests per icon name, counted on the server's threads
  std::string icon = test::pngBytes(64, 64);
  // One pixel over the limit in width only; a height of 8 keeps the picture itself small.
  std::string huge = test::pngBytes(eng::ImageDownloader::kMaxPictureSide + 1, 8);
};

TEST_F(ImageDownloaderTest, DownloadsOnceThenAnswersFromTheCache) {
  Answer first = load("game", "0");
  ASSERT_EQ(first.calls, 1);
  ASSERT_TRUE(first.texture);
  EXPECT_EQ(first.index, 7);
  EXPECT_EQ(first.texture->width, 64);
  EXPECT_EQ(test::readFile(cached("0")), icon);

  Answer second = load("game", "0");
  EXPECT_EQ(second.calls, 1);
  ASSERT_TRUE(second.texture);
  EXPECT_EQ(*second.texture->bytes, icon);
  EXPECT_EQ(served["game"], 1) << "a cached icon is not downloaded again";
  EXPECT_NE(first.texture->file, second.texture->file) << "each texture is its own, so none shows a stale raster";
}

TEST_F(ImageDownloaderTest, WhatIsNotAPictureFailsAndIsNotCached) {
  for (const char* name : {"broken", "huge", "missing"}) {
    // The icon name doubles as the cache file name, so each case looks for a file of its own.
    Answer a = load(name, name);
    EXPECT_EQ(a.calls, 1) << name;
    EXPECT_FALSE(a.texture) << name;
    EXPECT_FALSE(fs::exists(cached(name))) << name;
  }
}

TEST_F(ImageDownloaderTest, ACachedFileThatDoesNotDecodeIsFetchedAgain) {
  fs::create_directories(cached("2").parent_path());
  // Planted at the path the loader uses for "2", so the cache has an entry that cannot be decoded.
  // One request and the icon's bytes on disk then show that it was replaced.
  test::writeFile(cached("2"), "half a download");
  Answer a = load("game", "2");
  ASSERT_TRUE(a.texture);
  EXPECT_EQ(served["game"], 1);
  EXPECT_EQ(test::readFile(cached("2")), icon);
}

TEST_F(ImageDownloaderTest, RetriesAfterAFailedDownloadWhenAsked) {
  // Two retries allow three requests: 503, 503, then the icon. The failures in between must not
  // reach the callback.
  Answer a = load("flaky", "4", 2);
  EXPECT_EQ(a.calls, 1);
  EXPECT_TRUE(a.texture);
  EXPECT_EQ(served["flaky"], 3);
}

TEST_F(ImageDownloaderTest, AFullFolderLosesItsOldestFilesFirst) {
  fs::path folder = cached("x").parent_path();
  fs::create_directories(folder);
  auto now = fs::file_time_type::clock::now();
  // Ten files, "10" the oldest and "19" the newest.
  for (int i = 10; i < 20; ++i) {
    test::writeFile(folder / (std::to_string(i) + ".png"), icon);
    // Ages are set by hand because files written in a quick loop could share a timestamp: "10"
    // becomes 90 hours old and "19" 81 hours.
    fs::last_write_time(folder / (std::to_string(i) + ".png"), now - std::chrono::hours(100 - i));
  }
  Answer a = load("game", "0");
  ASSERT_TRUE(a.texture);
  std::set<std::string> left;
  for (auto& e : fs::directory_iterator(folder)) left.insert(e.path().filename().string());
  // Ten old files and the new 0.png make eleven, so exactly one had to go.
  EXPECT_EQ(left.size(), 10u);
  EXPECT_FALSE(left.count("10.png")) << "the oldest goes";
  EXPECT_TRUE(left.count("11.png"));
  EXPECT_TRUE(left.count("0.png"));
}

TEST_F(ImageDownloaderTest, NamesThatLeaveTheFolderAreNotCached) {
  // Taken from the DuZevoz folder, this name would land at escape.png directly in the temporary
  // folder, which is the path checked below.
  Answer a = load("game", "../escape");
  EXPECT_TRUE(a.texture) << "the picture is still shown";
  EXPECT_FALSE(fs::exists(dir.path() / "escape.png"));
}

}  // namespace
