/*
 * Checks which addresses a device agrees to open, what the headless device records in place of
 * acting, and how Device::get() follows the installed device. Public calls such as openUrl and
 * share do the common work and hand the platform's part to protected hooks, which the fake front
 * end overrides to see what gets through. The log sink and the installed device are shared by the
 * whole process, so a test that changes one puts it back before it ends.
 */
#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

// The scheme is matched without regard to case and a host must follow it. Raw spaces, control
// characters and bytes outside ASCII are refused wherever they stand, while their percent-encoded
// form passes: "a%20b" is accepted and "a b" is not.
TEST(DeviceUrls, OnlyWebAddressesAreOpenable) {
  struct Case {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://example.test/store/apps/details?id=com.tevra.skivo", true},
      {"http://example.test/privacy", true},
      {"HTTPS://EXAMPLE.TEST/", true},
      {"https://example.test/a%20b", true},
      {"", false},
      {"https://", false},
      {"https:///path-without-host", false},
      {"example.test/no-scheme", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"https://example.test/a b", false},             // space
      {"https://example.test/\n--new-window", false},  // control character
      {"https://example.test/$(reboot)", true},        // shell text is harmless: no shell ever runs
      {" https://example.test/", false},
      {"https://ex\xc3\xa4mple.test/", false},
  };
  for (auto& c : cases) EXPECT_EQ(eng::Device::isOpenableUrl(c.url), c.openable) << c.url;
}

TEST(HeadlessDevice, RecordsWhatTheGameAskedFor) {
  eng::HeadlessDevice d;
  std::string logged;
  // The lambda writes to a local string, so the sink has to be cleared before the test returns.
  eng::log::setSink([&](eng::log::Level, const std::string& line) { logged += line; });
  EXPECT_TRUE(d.networkReachable());
  d.setNetworkReachable(false);
  EXPECT_FALSE(d.networkReachable());

  d.vibrate();
  d.vibrate();
  EXPECT_EQ(d.vibrations(), 2);

  EXPECT_TRUE(d.openUrl("https://example.test/one"));
  // A refused address returns false and stays out of openedUrls(), but it is named in the log so
  // that the refusal can be traced.
  EXPECT_FALSE(d.openUrl("file:///tmp/two"));
  EXPECT_TRUE(d.openUrl("http://example.test/three"));
  EXPECT_EQ(d.openedUrls(), (std::vector<std::string>{"https://example.test/one", "http://example.test/three"}));
  EXPECT_NE(logged.find("file:///tmp/two"), std::string::npos);
  eng::log::setSink(nullptr);
}

TEST(HeadlessDevice, QuitStopsTheCurrentWorld) {
  eng::World world;
  eng::HeadlessDevice d;
  EXPECT_FALSE(world.quitRequested());
  // The device is never handed the world; quit() has to reach the current one by itself as well as
  // set its own flag.
  d.quit();
  EXPECT_TRUE(d.quitRequested());
  EXPECT_TRUE(world.quitRequested());
}

// A front end replaces the device; the game keeps calling Device::get().
class FakeFrontEnd : public eng::Device {
 public:
  void vibrate() override { ++rumbles; }
  bool networkReachable() const override { return false; }
  void quit() override {}
  int rumbles = 0;
  std::vector<std::string> launched;

 protected:
  // Reached only for addresses that openUrl has accepted, so the javascript address used below
  // must not show up in launched.
  bool launchUrl(const std::string& url) override {
    launched.push_back(url);
    return true;
  }
  // The false return has to come back out of share(), which this class does not override.
  bool copyToClipboard(const std::string&) override { return false; }  // a desktop with no clipboard
};

// Shares pile up in order, while the clipboard keeps just the latest text. A share without a
// picture is valid and keeps its empty path.
TEST(HeadlessDevice, RecordsEachShareAndPutsItsTextOnTheClipboard) {
  eng::HeadlessDevice d;
  EXPECT_TRUE(d.share("first", "/tmp/a.png"));
  EXPECT_TRUE(d.share("second", ""));
  ASSERT_EQ(d.shares().size(), 2u);
  EXPECT_EQ(d.shares()[0].text, "first");
  EXPECT_EQ(d.shares()[0].picture, "/tmp/a.png");
  EXPECT_EQ(d.shares()[1].picture, "");
  EXPECT_EQ(d.clipboard(), "second");
}

TEST(DeviceAccessor, DefaultsToHeadlessAndCanBeReplaced) {
  EXPECT_NE(dynamic_cast<eng::HeadlessDevice*>(&eng::Device::get()), nullptr);
  auto& front = eng::Device::install<FakeFrontEnd>();
  EXPECT_EQ(&eng::Device::get(), &front);
  eng::Device::get().vibrate();
  eng::Device::get().openUrl("javascript:void(0)");
  eng::Device::get().openUrl("https://example.test/");
  EXPECT_EQ(front.rumbles, 1);
  EXPECT_EQ(front.launched, std::vector<std::string>{"https://example.test/"});
  EXPECT_FALSE(eng::Device::get().networkReachable());
  EXPECT_FALSE(eng::Device::get().share("a text", "")) << "a copy that failed is told";

  // Without this, later tests in the same process would get the fake, and the first check of this
  // test would fail if it ran again.
  eng::Device::install(nullptr);  // back to a headless device
  EXPECT_NE(dynamic_cast<eng::HeadlessDevice*>(&eng::Device::get()), nullptr);
}

}  // namespace
