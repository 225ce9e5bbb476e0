// The rate link: the app store's details page of this game, on the store host
// that is set, opened in the browser through the device.
#include <gtest/gtest.h>

#include "game/ui/store_link.h"
#include "support/ui_scene.h"

namespace ui_test {
namespace {

// Sets the store host for one test and puts the one before back afterwards.
// Made after the scene: booting the game sets the game's own host.
class StoreHost {
 public:
  // The old host is copied in the initialiser, before the body overwrites it: storeHost() gives
  // out the one shared setting by reference.
  explicit StoreHost(std::string host) : saved_(game::storeHost()) { game::storeHost() = std::move(host); }
  ~StoreHost() { game::storeHost() = saved_; }

 private:
  std::string saved_;
};

// The host and appId go in, and url is the exact text expected back. The name becomes the end of
// the test's name, so it must be unique and hold only letters, digits or underscores.
struct LinkCase {
  const char* name;
  std::string host, appId, url;
};
// Failure messages name the case.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class StoreDetailsUrl : public testing::TestWithParam<LinkCase> {};

TEST_P(StoreDetailsUrl, IsTheDetailsPathWithTheEncodedIdOnTheSetHost) {
  // The host has to be set before the call, since storeDetailsUrl takes only the id.
  StoreHost host(GetParam().host);
  EXPECT_EQ(game::storeDetailsUrl(GetParam().appId), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, StoreDetailsUrl,
    testing::Values(LinkCase{"ThisGame", "https://shop.example", "com.tevra.skivo",
                             "https://shop.example/store/apps/details?id=com.tevra.skivo"},
                    LinkCase{"HostWithTrailingSlashes", "https://shop.example//", "com.tevra.skivo",
                             "https://shop.example/store/apps/details?id=com.tevra.skivo"},
                    LinkCase{"HostWithAPort", "http://127.0.0.1:8080", "a.b",
                             "http://127.0.0.1:8080/store/apps/details?id=a.b"},
                    LinkCase{"QueryCharactersAreEncoded", "https://shop.example", "a b&c=d?e#f/g+h%",
                             "https://shop.example/store/apps/details?id=a%20b%26c%3Dd%3Fe%23f%2Fg%2Bh%25"},
                    LinkCase{"UnreservedCharactersStay", "https://shop.example", "Az09-_.~",
                             "https://shop.example/store/apps/details?id=Az09-_.~"},
                    LinkCase{"Utf8BytesAreEncodedOneByOne", "https://shop.example", "k\xc3\xa4r",
                             "https://shop.example/store/apps/details?id=k%C3%A4r"}),
    [](const testing::TestParamInfo<LinkCase>& i) { return std::string(i.param.name); });

TEST(RateLink, TheRateButtonOpensThisGamesDetailsPageThroughTheDevice) {
  UiScene s;
  StoreHost host("https://shop.example");
  ASSERT_TRUE(s.h.tap("rateBtn"));
  const std::string url = "https://shop.example/store/apps/details?id=com.tevra.skivo";
  // Comparing the whole list also proves that one tap opens one page.
  EXPECT_EQ(s.h.device().openedUrls(), std::vector<std::string>{url});
  EXPECT_EQ(s.h.dump()["urls"], nlohmann::json::array({url}));
}

// No StoreHost here, so the host set at boot stays. Only the scheme and the ending are checked,
// which leaves that host free to change.
TEST(RateLink, TheGamesOwnHostGivesAnAddressTheBrowserOpens) {
  UiScene s;
  ASSERT_TRUE(s.h.tap("rateBtn"));
  ASSERT_EQ(s.h.device().openedUrls().size(), 1u);
  const std::string& url = s.h.device().openedUrls()[0];
  EXPECT_TRUE(url.starts_with("https://"));
  EXPECT_TRUE(url.ends_with("/store/apps/details?id=com.tevra.skivo")) << url;
}

TEST(RateLink, AHostThatIsNoWebAddressOpensNothingAndIsLogged) {
  UiScene s;
  StoreHost host("javascript:alert(1)//");
  // Made before the tap, as it catches only lines logged while it lives. The tap itself still
  // succeeds when the address is refused.
  LogLines log;
  ASSERT_TRUE(s.h.tap("rateBtn"));
  EXPECT_TRUE(s.h.device().openedUrls().empty());
  EXPECT_TRUE(log.contains("only http and https addresses are opened"));
}

}  // namespace
}  // namespace ui_test
