// The list: fetched on the first opening of a day, kept, and shown from the
// kept copy for the rest of the day; what a failed or odd reply leaves behind.
#include "promo_fixture.h"

namespace promo_test {
namespace {

// The order matters: tests expect the first game under the object name "0", the second under "1"
// and the third under "2".
const std::vector<Game> kThree = {{"Road Rush", "Race the city.", "com.tevra.roadrush"},
                                  {"Coin Catcher", "Catch them all.", "com.tevra.coins"},
                                  {"Sky Hopper", "Up to the sun.", "com.tevra.sky"}};

// Joins object name and shown name, as in "0:Road Rush", so one comparison checks both order and
// text. Step a frame after the entries appear before calling this, or their texts are not filled
// in yet.
std::vector<std::string> shownNames(const std::vector<eng::GameObject*>& entries) {
  std::vector<std::string> out;
  for (auto* e : entries) out.push_back(e->name + ":" + e->child(1)->get<eng::ui::Text>()->text);
  return out;
}

class Fetch : public PromoScene {};

TEST_F(Fetch, FirstOpeningOfTheDayPostsTheAppIdAndKeepsTheReply) {
  std::string body = replyListing(service, kThree);
  service.reply(200, body);
  open();
  ASSERT_TRUE(settle([&] { return entries().size() == 3; }));
  scene.step();  // the entries fill themselves in on their first frame
  EXPECT_EQ(service.posts(), 1);
  EXPECT_EQ(service.appIds(), std::vector<std::string>{"com.tevra.skivo"});
  EXPECT_EQ(stored(game::keys::JsonDataString), body);
  EXPECT_EQ(stored(game::keys::OpenDate), kToday);
  EXPECT_TRUE(log.contains("Load From server"));
  EXPECT_FALSE(spinnerShown());
  EXPECT_FALSE(errorShown());

  // The same day: the kept reply, no request.
  close();
  // A list of one game tells the two sources apart: had the panel asked again, the wait for three
  // entries below would fail.
  service.reply(200, replyListing(service, {{"Other", "Other", "com.other"}}));
  open();
  ASSERT_TRUE(settle([&] { return entries().size() == 3; }));
  scene.step();
  EXPECT_EQ(service.posts(), 1);
  EXPECT_EQ(log.count("Load local"), 1);
  EXPECT_EQ(shownNames(entries()), (std::vector<std::string>{"0:Road Rush", "1:Coin Catcher", "2:Sky Hopper"}));
}

TEST_F(Fetch, EntriesAppearLessThanHalfASecondAfterTheReplyInListOrder) {
  service.reply(200, replyListing(service, kThree));
  auto& panel = open();
  // gameName fills when the reply has been parsed, which is where the 0.4 s delay is counted from.
  ASSERT_TRUE(settle([&] { return !panel.gameName.empty(); })) << "the reply is read";
  const double readAt = scene.world().clock.time;
  // At 60 frames a second this plays 22 frames, about 0.367 s; the two frames further down bring
  // it to 24, exactly 0.4 s.
  scene.stepFor(0.4 - 2.0 / 60);
  EXPECT_TRUE(entries().empty()) << "nothing before 0.4 s";
  EXPECT_TRUE(spinnerShown());
  scene.stepFor(2.0 / 60);
  ASSERT_EQ(entries().size(), 3u) << "at " << scene.world().clock.time - readAt << " s";
  scene.step();
  EXPECT_EQ(shownNames(entries()), (std::vector<std::string>{"0:Road Rush", "1:Coin Catcher", "2:Sky Hopper"}));
  EXPECT_FALSE(spinnerShown());
}

// With no reply at all the error text shows even though a good list is kept, unlike a bad answer,
// after which the BadDay tests expect the kept list.
TEST_F(Fetch, ATransferFailureKeepsTheStoredReplyAndDate) {
  std::string kept = replyListing(service, kThree);
  eng::Settings::get().setString(game::keys::JsonDataString, kept);
  // A date other than today makes the panel ask the service instead of reading the kept list.
  eng::Settings::get().setString(game::keys::OpenDate, "23/12/2026");
  service.server.stop();  // nobody answers
  open();
  ASSERT_TRUE(settle([&] { return errorShown(); }));
  EXPECT_TRUE(log.contains("could not be reached"));
  EXPECT_FALSE(spinnerShown());
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(stored(game::keys::JsonDataString), kept);
  EXPECT_EQ(stored(game::keys::OpenDate), "23/12/2026") << "so the next opening tries again";
}

// A later day on which the service answers badly: the list kept from a good day
// is shown, and neither it nor its day is replaced, so the next opening asks again.
struct BadDayCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  int status;
  std::string body;
  const char* logged;
};

class BadDay : public PromoScene, public ::testing::WithParamInterface<BadDayCase> {};

TEST_P(BadDay, ShowsTheKeptList) {
  std::string kept = replyListing(service, kThree);
  eng::Settings::get().setString(game::keys::JsonDataString, kept);
  eng::Settings::get().setString(game::keys::OpenDate, "23/12/2026");
  service.reply(GetParam().status, GetParam().body);
  open();
  // Waiting for either outcome lets a wrong error text end the wait at once and fail in the checks
  // below, with the log at hand.
  ASSERT_TRUE(settle([&] { return entries().size() == 3 || errorShown(); })) << log.all();
  scene.step();
  EXPECT_EQ(shownNames(entries()), (std::vector<std::string>{"0:Road Rush", "1:Coin Catcher", "2:Sky Hopper"}));
  EXPECT_FALSE(errorShown());
  EXPECT_FALSE(spinnerShown());
  EXPECT_EQ(stored(game::keys::JsonDataString), kept);
  EXPECT_EQ(stored(game::keys::OpenDate), "23/12/2026");
  EXPECT_TRUE(log.contains(GetParam().logged)) << log.all();
  EXPECT_TRUE(log.contains("the kept list stays")) << log.all();
}

// Two of the three replies come with status 200, so the status alone does not decide: the body
// must parse and have the expected form before it replaces the kept list.
INSTANTIATE_TEST_SUITE_P(Replies, BadDay,
                         ::testing::Values(BadDayCase{"ServerError", 500, "<html>Internal Server Error</html>",
                                                      "answered 500"},
                                           BadDayCase{"NotJson", 200, "{\"url\": \"x\", \"list\": [", "not JSON"},
                                           BadDayCase{"NotTheReplyForm", 200, "{\"oops\": true}", "no \"url\""}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Fetch, AServerErrorWithNothingGoodKeptIsKeptAsReceived) {
  // Nothing good to lose: the body is kept whatever the status, and read like any reply.
  for (bool readable : {false, true}) {
    SCOPED_TRACE(readable ? "a list in the error" : "an error page");
    // The first pass leaves its error page under this key, so the second pass needs it reset.
    eng::Settings::get().setString(game::keys::JsonDataString, "");
    std::string body = readable ? replyListing(service, kThree) : "<html>Internal Server Error</html>";
    service.reply(500, body);
    open();
    ASSERT_TRUE(settle([&] { return readable ? entries().size() == 3 : errorShown(); }));
    EXPECT_EQ(stored(game::keys::JsonDataString), body);
    // The error page comes first, before this test has written a date, so the absent key shows
    // that an unreadable body stores none. The readable list stores today's date despite its
    // status 500.
    EXPECT_EQ(stored(game::keys::OpenDate), readable ? kToday : "<absent>");
    EXPECT_TRUE(log.contains("answered 500"));
    close();
    eng::Settings::get().setString(game::keys::OpenDate, "23/12/2026");
  }
}

// Replies that list nothing: the error text instead of a list, and no date kept for a
// body that could not be read.
struct EmptyCase {
  const char* name;
  std::string body;
  // True just for the well-formed reply with an empty list: it was read, so the day counts as
  // fetched. The unreadable ones store no date, and the next opening asks again.
  bool dateStored;
};

class NothingToList : public PromoScene, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(NothingToList, ShowsTheErrorText) {
  service.reply(200, GetParam().body);
  open();
  ASSERT_TRUE(settle([&] { return service.posts() == 1; }));
  // The post is counted before its reply is handled, and entries come 0.4 s after the reply is
  // read. 0.6 s leaves room for both, so a wrongly built entry would be there to see.
  scene.stepFor(0.6);
  EXPECT_TRUE(errorShown());
  EXPECT_FALSE(spinnerShown());
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(stored(game::keys::OpenDate), GetParam().dateStored ? kToday : "<absent>");
  EXPECT_EQ(stored(game::keys::JsonDataString), GetParam().body) << "nothing good was kept, so the body is";
}

INSTANTIATE_TEST_SUITE_P(
    Replies, NothingToList,
    ::testing::Values(EmptyCase{"ZeroEntries", R"({"url":"http://127.0.0.1/","list":[]})", true},
                      EmptyCase{"NotJson", "{\"url\": \"x\", \"list\": [", false},
                      EmptyCase{"MissingUrl", R"({"list":[{"nm":"a","ds":"b","ic":"c","id":"d"}]})", false},
                      EmptyCase{"EntryWithoutId", R"({"url":"u","list":[{"nm":"a","ds":"b","ic":"c"}]})", false},
                      EmptyCase{"ListNotAList", R"({"url":"u","list":{"nm":"a"}})", false},
                      EmptyCase{"EmptyBody", "", false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Fetch, AnEmptyKeptTextOnAKeptDayShowsTheErrorText) {
  // The daily spin paid out today before the list was ever fetched: the day counts as fetched.
  eng::Settings::get().setString(game::keys::OpenDate, kToday);
  open();
  scene.step(2);
  EXPECT_TRUE(log.contains("Load local"));
  EXPECT_TRUE(errorShown());
  EXPECT_FALSE(spinnerShown());
  EXPECT_EQ(service.posts(), 0);
}

TEST_F(Fetch, WithoutNetworkTheErrorTextShowsAtOnceAndNothingIsAsked) {
  scene.h.device().setNetworkReachable(false);
  open();
  scene.step();
  EXPECT_TRUE(errorShown());
  EXPECT_FALSE(spinnerShown());
  // Playing on for a second makes sure that no request goes out late, after the error text has
  // come up.
  scene.stepFor(1);
  EXPECT_EQ(service.posts(), 0);
}

TEST_F(Fetch, ASuccessfulFetchTakesTheDailySpinForTheDay) {
  service.reply(200, replyListing(service, kThree));
  scene.ui().CheckDailySpin();
  ASSERT_TRUE(game::isShown(scene.ui().dailySpinBtn));
  open();
  // The date is what CheckDailySpin() depends on here, so the wait is for the date and not for the
  // entries. The button is looked at after a second call, which applies the new date.
  ASSERT_TRUE(settle([&] { return stored(game::keys::OpenDate) == kToday; }));
  scene.ui().CheckDailySpin();
  EXPECT_FALSE(game::isShown(scene.ui().dailySpinBtn)) << "the two share one date";
}

// Transfers that end badly, each with its reason logged and the error text shown.
struct FailureCase {
  const char* name;
  Reply mode;
  const char* logged;
};

class TransferFailure : public PromoScene, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TransferFailure, EndsWithTheErrorText) {
  service.reply(200, replyListing(service, kThree), GetParam().mode);
  auto& panel = open();
  // The panel is there to be changed once open() has returned it. The "within 1 s" expected in the
  // log of the endless reply comes from this value, so the two have to change together.
  panel.requestTimeout = 1;  // the game waits 10 s; the rule is the same
  ASSERT_TRUE(settle([&] { return errorShown(); })) << log.all();
  EXPECT_TRUE(log.contains(GetParam().logged)) << log.all();
  EXPECT_FALSE(spinnerShown());
  EXPECT_EQ(stored(game::keys::OpenDate), "<absent>");
  // Without a complete reply there is no body to keep, so even the empty store stays untouched; a
  // complete error page would have been stored.
  EXPECT_EQ(stored(game::keys::JsonDataString), "<absent>");
}

INSTANTIATE_TEST_SUITE_P(
    Replies, TransferFailure,
    ::testing::Values(FailureCase{"BodyOverTheBound", Reply::TooLarge, "larger than 1 MiB"},
                      FailureCase{"RedirectToAnotherScheme", Reply::RedirectToFtp, "not http or https"},
                      FailureCase{"ReplyThatNeverEnds", Reply::NeverEnds, "no complete reply within 1 s"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Fetch, ASlowServiceHoldsNoFrameAndTheSpinnerTurns) {
  service.reply(200, replyListing(service, kThree), Reply::Hold);
  auto& panel = open();
  scene.step();
  ASSERT_TRUE(spinnerShown());
  float before = panel.loaderImage->localEulerAngles().z;
  // Real time, as opposed to the scene's clock: a frame that waited for the held reply would not
  // show in scene time but would make this long.
  auto started = std::chrono::steady_clock::now();
  scene.stepFor(0.25);
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_LT(took, 2.0) << "15 frames while the service holds its reply";
  // Turning clockwise lowers the angle, which may wrap below zero. From 10 to 280 gives 10 - 280 +
  // 720 = 450, and the remainder by 360 is 90. One frame at this speed is 6 degrees, so the
  // tolerance of 8 allows for one more or less.
  float turned = std::fmod(before - panel.loaderImage->localEulerAngles().z + 720.0f, 360.0f);
  EXPECT_NEAR(turned, 90, 8) << "a quarter turn, clockwise, in a quarter second";
  EXPECT_EQ(stored(game::keys::OpenDate), "<absent>");
  // Released after the date check, which holds just while the reply is outstanding; the three
  // entries then show that the held request was still alive.
  service.release = true;
  EXPECT_TRUE(settle([&] { return entries().size() == 3; }));
}

}  // namespace
}  // namespace promo_test
