// The command line: every option, its forms and its bad values.
#include <gtest/gtest.h>

#include "app/options.h"
#include "case_names.h"

namespace {

using app::CommandLine;
using app::Options;

// The list holds the arguments only, without the program's name: an empty one is a plain start.
CommandLine parse(std::vector<std::string> args) { return app::parseCommandLine(args); }

TEST(CommandLine, NoArgumentsOpensTheWindowWithDefaults) {
  CommandLine cl = parse({});
  ASSERT_EQ(cl.action, CommandLine::Action::Run);
  const Options& o = cl.options;
  EXPECT_FALSE(o.headless);
  // Left unset rather than filled with an empty value, so a caller can tell an option not given
  // from one given.
  EXPECT_FALSE(o.dataDir);
  EXPECT_FALSE(o.seed);
  EXPECT_FALSE(o.today);
  EXPECT_EQ(o.ads, (app::AdsConfig{true, 1.0, 1.0, 5.0}));
  EXPECT_FALSE(o.promoUrl);
  EXPECT_FALSE(o.offline);
  EXPECT_FALSE(o.script);
}

TEST(CommandLine, EveryOptionIsRead) {
  // The seed is 2^64 - 1, the largest a 64-bit unsigned number holds; one more is refused in
  // kBadCases. The day is a leap day that exists, and the path has a space that must survive.
  CommandLine cl = parse({"--headless", "--data-dir", "/tmp/x y", "--seed", "18446744073709551615", "--today",
                          "29/02/2024", "--ads", "latency=0.5,fill=0.25", "--promo-url",
                          "https://promo.example/rAdo/AdService/getGameAd.php", "--offline", "--script", "-"});
  ASSERT_EQ(cl.action, CommandLine::Action::Run) << cl.error;
  const Options& o = cl.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/x y"));
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.today, "29/02/2024");
  // latency came first on the command line and fill second: each key finds its own field, and
  // reward, not named, keeps its 5.
  EXPECT_EQ(o.ads, (app::AdsConfig{true, 0.25, 0.5, 5.0}));
  EXPECT_EQ(o.promoUrl, "https://promo.example/rAdo/AdService/getGameAd.php");
  EXPECT_TRUE(o.offline);
  EXPECT_EQ(o.script, "-");
}

TEST(CommandLine, ValuesMayFollowAnEqualsSign) {
  CommandLine cl = parse({"--seed=7", "--script=run.txt", "--ads=none", "--data-dir=d"});
  ASSERT_EQ(cl.action, CommandLine::Action::Run) << cl.error;
  EXPECT_EQ(cl.options.seed, 7u);
  EXPECT_EQ(cl.options.script, "run.txt");
  EXPECT_FALSE(cl.options.ads.enabled);
  EXPECT_EQ(cl.options.dataDir, std::filesystem::path("d"));
}

// Both are recognised after ordinary options as well, and their action then replaces Run.
TEST(CommandLine, HelpAndVersionWinOverTheRest) {
  EXPECT_EQ(parse({"--help"}).action, CommandLine::Action::Help);
  EXPECT_EQ(parse({"--headless", "-h"}).action, CommandLine::Action::Help);
  EXPECT_EQ(parse({"--seed", "1", "--version"}).action, CommandLine::Action::Version);
  EXPECT_EQ(app::versionLine(), std::string("skivo ") + SKIVO_VERSION);
  // Usage names every option.
  for (const char* opt : {"--headless", "--data-dir", "--seed", "--today", "--ads", "--promo-url", "--offline",
                          "--script", "--help", "--version"})
    EXPECT_NE(app::usage().find(opt), std::string::npos) << opt;
}

// One refused command line. mentions is matched as a part of the message, so it may be as short as
// the option's name, and the rest of the wording stays free to change.
struct BadCase {
  std::vector<std::string> args;
  std::string mentions;  // the error names what is wrong
};

class BadCommandLine : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, IsAnErrorThatSaysWhy) {
  CommandLine cl = parse(GetParam().args);
  ASSERT_EQ(cl.action, CommandLine::Action::Error);
  EXPECT_NE(cl.error.find(GetParam().mentions), std::string::npos) << cl.error;
}

// Many rows sit just past a limit. 18446744073709551616 is 2^64, one beyond the largest seed.
// 29/02/2100 fails because a century year is a leap year only when 400 divides it, and 1/1/2024
// because day and month need two digits. nan and inf are refused, though common number parsers
// accept them. The comma ending "fill=1," leaves an empty pair, and None is not none, as case
// counts, so it is read as a pair without its equals sign.
const std::vector<BadCase> kBadCases{BadCase{{"--fast"}, "unknown option --fast"},
                                     BadCase{{"-x"}, "unknown option -x"},
                                     BadCase{{"level1"}, "unexpected argument"},
                                     BadCase{{"--seed"}, "--seed needs a value"},
                                     BadCase{{"--seed", "-1"}, "--seed"},
                                     BadCase{{"--seed", "12x"}, "--seed"},
                                     BadCase{{"--seed", "18446744073709551616"}, "--seed"},
                                     BadCase{{"--seed", ""}, "--seed"},
                                     BadCase{{"--seed", "1", "--seed", "2"}, "given twice"},
                                     BadCase{{"--headless", "--headless"}, "given twice"},
                                     BadCase{{"--headless=yes"}, "takes no value"},
                                     BadCase{{"--today", "2024-01-05"}, "dd/MM/yyyy"},
                                     BadCase{{"--today", "32/01/2024"}, "dd/MM/yyyy"},
                                     BadCase{{"--today", "1/1/2024"}, "dd/MM/yyyy"},
                                     BadCase{{"--today", "31/02/2024"}, "dd/MM/yyyy"},
                                     BadCase{{"--today", "29/02/2100"}, "dd/MM/yyyy"},
                                     BadCase{{"--data-dir", ""}, "--data-dir"},
                                     BadCase{{"--script", ""}, "--script"},
                                     BadCase{{"--ads", ""}, "empty"},
                                     BadCase{{"--ads", "fill=2"}, "between 0 and 1"},
                                     BadCase{{"--ads", "fill=-0.1"}, "between 0 and 1"},
                                     BadCase{{"--ads", "latency=-1"}, "must not be negative"},
                                     BadCase{{"--ads", "reward=-5"}, "must not be negative"},
                                     BadCase{{"--ads", "fill=nan"}, "not a number"},
                                     BadCase{{"--ads", "latency=inf"}, "not a number"},
                                     BadCase{{"--ads", "fill=1x"}, "not a number"},
                                     BadCase{{"--ads", "speed=1"}, "unknown ads key"},
                                     BadCase{{"--ads", "fill"}, "not key=value"},
                                     BadCase{{"--ads", "fill=1,"}, "not key=value"},
                                     BadCase{{"--ads", "fill=1,fill=0"}, "given twice"},
                                     BadCase{{"--ads", "None"}, "not key=value"},
                                     BadCase{{"--promo-url", "ftp://host/x"}, "http:// or https://"},
                                     BadCase{{"--promo-url", "promo.example/x"}, "not a valid absolute URL"},
                                     BadCase{{"--promo-url", "https://user:pw@host/x"}, "user name or password"},
                                     BadCase{{"--promo-url", "https://host/a b"}, "not a valid absolute URL"}};

// Named after the arguments ("--seed -1" -> seed_minus1; an empty argument reads "empty").
std::string argWords(const BadCase& c) {
  std::string words;
  // An empty argument would otherwise add nothing but a space, and the row with --seed and an
  // empty value would read like the row with --seed alone; googletest needs the names in a suite
  // to differ.
  for (const auto& a : c.args) words += (a.empty() ? std::string("empty") : a) + " ";
  return words;
}

INSTANTIATE_TEST_SUITE_P(Table, BadCommandLine, testing::ValuesIn(kBadCases), test::caseNames(kBadCases, argWords));

struct AdsCase {
  std::string text;
  app::AdsConfig expected;
};

class GoodAdsConfig : public testing::TestWithParam<AdsCase> {};

TEST_P(GoodAdsConfig, KeepsTheOtherDefaults) {
  std::string why;
  // The reason for a refusal is written to why, which is printed only if no configuration comes
  // back.
  auto cfg = app::parseAdsConfig(GetParam().text, &why);
  ASSERT_TRUE(cfg) << why;
  EXPECT_EQ(*cfg, GetParam().expected);
}

// Expected values are enabled, fill, latency and reward, in that order. none clears only the first
// and leaves the rest at their defaults; the other rows change just the keys they name, in
// whichever order, and zero is a valid value for all three numbers: fill=0 gives {true, 0, 1, 5}.
const std::vector<AdsCase> kGoodAds{
    AdsCase{"none", {false, 1, 1, 5}},         AdsCase{"fill=1,latency=1,reward=5", {true, 1, 1, 5}},
    AdsCase{"fill=0", {true, 0, 1, 5}},        AdsCase{"reward=0,latency=0", {true, 1, 0, 0}},
    AdsCase{"latency=2.5", {true, 1, 2.5, 5}}, AdsCase{"fill=0.5,reward=30", {true, 0.5, 1, 30}}};

INSTANTIATE_TEST_SUITE_P(Table, GoodAdsConfig, testing::ValuesIn(kGoodAds),
                         test::caseNames(kGoodAds, [](const AdsCase& c) { return c.text; }));

// Covers a port, an address without a path, and a scheme and host with capitals and a query. The
// null second argument means that no reason is asked for.
TEST(PromoUrl, AcceptsHttpAndHttpsWithAHost) {
  for (const char* url : {"http://127.0.0.1:8080/rAdo/AdService/getGameAd.php", "https://promo.example",
                          "HTTPS://Promo.Example/path?q=1"})
    EXPECT_TRUE(app::isValidPromoUrl(url, nullptr)) << url;
}

}  // namespace
