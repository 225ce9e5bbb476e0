/*
 * Runs the HTTP client against a small local server and checks replies, redirects, failures and
 * frame times. A request moves forward only when the world runs a frame, so the tests pump frames
 * until the returned handle says it is done, then read either a status and body or an error text.
 * Server handlers run on other threads: values they write are read after the request is done, or
 * are atomic. The tests register handlers before they start the server.
 */
#include "engine/platform/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/local_http_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs frames until the request is done (or 20 s of real time have passed),
// and returns the longest frame seen.
double runUntilDone(eng::World& world, const eng::HttpRequest& request) {
  double longest = 0;
  // Running out of time does not fail the test here; the loop just ends with the request
  // unfinished, and the caller's checks have to notice.
  auto giveUp = Clock::now() + std::chrono::seconds(20);
  while (!request.done() && Clock::now() < giveUp) {
    auto before = Clock::now();
    world.frame(eng::World::kHeadlessStep);
    longest = std::max(longest, std::chrono::duration<double>(Clock::now() - before).count());
    // The pause gives the server time to answer without a busy loop. It comes after the
    // measurement, so it does not count towards the longest frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return longest;
}

class HttpClientTest : public ::testing::Test {
 protected:
  eng::World world;
  // Taken from the world, so it must be declared after it. Members are destroyed in reverse order,
  // so the server goes first, while the world and its client still exist.
  eng::HttpClient& client = world.system<eng::HttpClient>();
  test::LocalHttpServer server;
};

TEST_F(HttpClientTest, PostsAnEncodedFormAndReadsTheReply) {
  std::string seenBody, seenType, seenId;
  server.http().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
    seenBody = req.body;
    seenType = req.get_header_value("Content-Type");
    seenId = req.get_param_value("appId");
    res.set_content("{\"ok\":1}", "application/json");
  });
  server.start();
  int completions = 0;
  auto r = client.postForm(server.url("/form"), {{"appId", "com.tevra.skivo"}, {"note", "a&b c"}}, {},
                           [&](const eng::HttpRequest&) { ++completions; });
  EXPECT_FALSE(r->done()) << "nothing happens before the first poll";
  runUntilDone(world, *r);
  ASSERT_TRUE(r->done());
  EXPECT_FALSE(r->failed()) << r->error();
  EXPECT_EQ(r->status(), 200);
  EXPECT_EQ(r->body(), "{\"ok\":1}");
  // Fields keep the order they were given in. The "&" inside the value becomes %26, or it would
  // start a new field, and the space becomes %20 rather than "+".
  EXPECT_EQ(seenBody, "appId=com.tevra.skivo&note=a%26b%20c");
  EXPECT_EQ(seenType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seenId, "com.tevra.skivo");
  // One more frame after the end shows that the callback is not called a second time.
  world.frame(eng::World::kHeadlessStep);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(client.inFlight(), 0u);
}

// failed() means that no usable reply came. A caller that cares about a status such as 500 has to
// look at status() itself.
TEST_F(HttpClientTest, AReplyOfAnyStatusIsAReplyNotAFailure) {
  server.http().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("server trouble", "text/plain");
  });
  server.start();
  auto r = client.get(server.url("/broken"));
  runUntilDone(world, *r);
  EXPECT_FALSE(r->failed());
  EXPECT_EQ(r->status(), 500);
  EXPECT_EQ(r->body(), "server trouble");
}

TEST_F(HttpClientTest, FollowsAFewRedirectsToWebAddresses) {
  // /hop/n redirects n times before it answers: /hop/5 goes through 4, 3, 2, 1 and 0, which is
  // exactly the five redirects allowed, and /hop/6 needs one more.
  server.http().Get(R"(/hop/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
    int n = std::stoi(req.matches[1]);
    if (n == 0)
      res.set_content("arrived", "text/plain");
    else
      res.set_redirect(server.url("/hop/" + std::to_string(n - 1)));
  });
  server.start();
  auto fine = client.get(server.url("/hop/5"));
  auto tooMany = client.get(server.url("/hop/6"));
  // Frames advance both requests, so the second may already be done when its own wait begins.
  runUntilDone(world, *fine);
  runUntilDone(world, *tooMany);
  EXPECT_EQ(fine->body(), "arrived") << fine->error();
  EXPECT_TRUE(tooMany->failed());
  EXPECT_NE(tooMany->error().find("more than 5 redirects"), std::string::npos) << tooMany->error();
}

// Each of these ends as a failure with words that say why, and no body.
struct FailureCase {
  const char* name;
  // A leading "/" means a path on the local server; anything else is used as a complete address.
  const char* path;
  const char* expected;  // part of the error text
};

class HttpFailures : public HttpClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpFailures, EndWithAClearError) {
  // 1 MiB is 1048576 bytes; /big sends one byte more, the smallest body that has to be refused.
  const size_t limit = 1u << 20;
  server.http().Get("/big", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(limit + 1, 'x'), "text/plain");
  });
  server.http().Get("/big-unannounced", [&](const httplib::Request&, httplib::Response& res) {
    // Chunked: no length is announced, so the bound must hold while the body arrives.
    res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      // Sixteen pieces of 64 KiB make exactly 1 MiB, so the seventeenth crosses the bound.
      std::string piece(64 * 1024, 'y');
      sink.write(piece.data(), piece.size());
      // The shift binds tighter than the comparison, so this ends the body once offset has passed
      // 4 MiB. A client that ignored the bound would then get a complete reply and fail the test,
      // not read forever.
      if (offset > 4u << 20) sink.done();
      return true;
    });
  });
  server.http().Get(
      "/to-ftp", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/icon.png"); });
  server.http().Get("/to-file",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
  server.http().Get("/never-ends", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
      // Only the first call writes, and its 7 bytes move offset off zero. Later calls send nothing
      // and keep the connection open, so the time limit must cover the whole reply, not just the
      // wait for its first byte.
      if (offset == 0) sink.write("{\"url\":", 7);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // Returning false ends the reply, which lets the handler finish when the server stops.
      return !server.stopping.load();
    });
  });
  server.start();
  eng::HttpOptions options;
  options.timeoutSeconds = 1;  // the default is 10 s; the rule is the same
  std::string url = GetParam().path[0] == '/' ? server.url(GetParam().path) : GetParam().path;
  auto r = client.get(url, options);
  runUntilDone(world, *r);
  ASSERT_TRUE(r->done());
  EXPECT_TRUE(r->failed());
  // Even where headers or part of a body had already arrived, a failed request shows no status and
  // no partial text.
  EXPECT_EQ(r->status(), 0);
  EXPECT_TRUE(r->body().empty());
  EXPECT_NE(r->error().find(GetParam().expected), std::string::npos) << r->error();
}

INSTANTIATE_TEST_SUITE_P(
    Http, HttpFailures,
    ::testing::Values(FailureCase{"BodyOverTheBound", "/big", "larger than 1 MiB"},
                      FailureCase{"UnannouncedBodyOverTheBound", "/big-unannounced", "larger than 1 MiB"},
                      FailureCase{"RedirectToFtp", "/to-ftp", "redirected to an address that is not http or https"},
                      FailureCase{"RedirectToAFile", "/to-file", "redirected to an address that is not http or https"},
                      FailureCase{"ReplyThatNeverEnds", "/never-ends", "no complete reply within 1 s"},
                      FailureCase{"NotAWebAddress", "file:///etc/hostname", "not http or https"},
                      FailureCase{"NobodyListening", "http://127.0.0.1:1/x", "could not be reached"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(HttpClientTest, ASlowServerHoldsNoFrame) {
  // Atomic because the handler reads and writes them on a server thread while the test runs frames
  // on its own.
  std::atomic<bool> release{false}, replied{false};
  server.http().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    // Holds the reply until the test lets go (or 10 s pass, so a broken client cannot hang the test).
    for (int i = 0; i < 1000 && !release && !server.stopping; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    replied = true;
    res.set_content("late", "text/plain");
  });
  server.start();
  auto r = client.get(server.url("/slow"));
  double longest = 0;
  for (int i = 0; i < 60; ++i) {
    auto before = Clock::now();
    world.frame(eng::World::kHeadlessStep);
    longest = std::max(longest, std::chrono::duration<double>(Clock::now() - before).count());
  }
  // Had a frame waited for the server, the server would have given up holding first.
  EXPECT_FALSE(replied.load()) << "60 frames ran while the server held its reply";
  EXPECT_FALSE(r->done());
  // The bound is generous for slow machines, yet far below the 10 s the handler can hold its reply
  // (1000 waits of 10 ms).
  EXPECT_LT(longest, 0.5) << "the longest frame, in seconds";
  // The same request must still complete normally once the server answers.
  release = true;
  runUntilDone(world, *r);
  EXPECT_EQ(r->body(), "late");
}

TEST_F(HttpClientTest, ARequestNobodyHoldsIsDropped) {
  server.http().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    while (!server.stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.set_content("late", "text/plain");
  });
  server.start();
  // The returned handle is dropped at the end of this statement. The client must not keep the
  // request alive by itself, so one frame is enough to clear it although the server has not
  // replied.
  client.get(server.url("/slow"));
  world.frame(eng::World::kHeadlessStep);
  EXPECT_EQ(client.inFlight(), 0u);
}

TEST(HttpEncode, KeepsUnreservedCharactersOnly) {
  EXPECT_EQ(eng::HttpClient::encode("com.tevra.skivo"), "com.tevra.skivo");
  // Encoding works byte by byte, so the two UTF-8 bytes of one accented letter become %C3%A9. The
  // "/" is encoded too, which makes this fit for single values, not for whole addresses.
  EXPECT_EQ(eng::HttpClient::encode("a&b=c#d e/\xc3\xa9~_-"), "a%26b%3Dc%23d%20e%2F%C3%A9~_-");
}

}  // namespace
