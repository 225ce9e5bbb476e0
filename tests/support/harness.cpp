/*
 * Boots the app in this process on a headless device and drives it with runner script. The helpers
 * each build one command and pass it through run(), and those that return data parse the line it
 * prints. run() only reports a failure in its result, while runOk and tap also record it as a test
 * failure and let the test go on.
 */
#include "harness.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <stdexcept>

#include "app/script.h"

namespace test {

std::vector<std::string> Harness::RunResult::lines() const {
  std::vector<std::string> result;
  std::istringstream in(out);
  // The newline that ends the output adds no empty line: "a\nb\n" gives two lines, and empty
  // output gives none.
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

Harness::Harness(Config config) {
  if (config.dataDir) {
    dataDir_ = *config.dataDir;
  } else {
    dataDir_ = makeTempDir();
    // Only a folder made here is removed at the end. A given one stays, so one harness can leave
    // its store to the next.
    ownsDataDir_ = true;
  }
  app::Options options;
  options.headless = true;
  options.dataDir = dataDir_;
  options.seed = config.seed;
  options.today = config.today;
  options.offline = config.offline;
  options.ads = config.ads;
  // Tests never reach past this machine: without a service of their own, the
  // panel asks a closed port on 127.0.0.1.
  options.promoUrl = config.promoUrl.value_or("http://127.0.0.1:1/rAdo/AdService/getGameAd.php");
  app::BootConfig boot;
  boot.scene = config.scene;
  auto device = std::make_unique<eng::HeadlessDevice>();
  // Kept for the tests before ownership moves into the boot config.
  device_ = device.get();
  boot.device = std::move(device);
  std::string why;
  session_ = app::Session::boot(options, std::move(boot), &why);
  if (!session_) throw std::runtime_error("the harness could not boot: " + why);
}

Harness::~Harness() {
  // The session must end before its data folder is removed from under it.
  session_.reset();
  if (ownsDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

Harness::RunResult Harness::run(const std::string& text, const std::function<void(app::ScriptRunner&)>& setUp) {
  RunResult result;
  // The whole text is parsed first, so a syntax error in the last line stops the script before its
  // first command runs.
  auto parsed = app::script::parse(text);
  if (auto* e = std::get_if<app::script::ParseError>(&parsed)) {
    result.error = "line " + std::to_string(e->line) + ": " + e->message;
    return result;
  }
  std::ostringstream out;
  std::istringstream script(text);
  app::ScriptRunner runner(script, world(), out);
  if (setUp) setUp(runner);
  result.ok = runner.runHeadless() != app::ScriptRunner::Status::Failed;
  // The output is kept on failure too, so a caller sees what was printed up to that point.
  result.out = out.str();
  result.error = runner.error();
  return result;
}

std::vector<std::string> Harness::runOk(const std::string& script) {
  RunResult r = run(script);
  if (!r.ok) ADD_FAILURE() << "script \"" << script << "\" failed: " << r.error;
  return r.lines();
}

void Harness::frames(uint64_t n) { runOk("frames " + std::to_string(n)); }

void Harness::seconds(double s) {
  std::ostringstream text;
  // 17 digits carry a double through text unchanged; the default six would turn 1.2345678 into
  // 1.23457.
  text.precision(17);
  text << "wait " << s;
  runOk(text.str());
}

bool Harness::tap(const std::string& nameOrPath) {
  RunResult r = run("tap " + nameOrPath);
  if (!r.ok) ADD_FAILURE() << r.error;
  return r.ok;
}

nlohmann::json Harness::dump() {
  auto lines = runOk("dump");
  // A failed dump does not print its one line, so the caller gets a null value here instead of a
  // parse exception.
  return lines.size() == 1 ? nlohmann::json::parse(lines[0]) : nlohmann::json();
}

nlohmann::json Harness::probe(const std::string& nameOrPath) {
  auto lines = runOk("probe " + nameOrPath);
  return lines.size() == 1 ? nlohmann::json::parse(lines[0]) : nlohmann::json();
}

std::vector<std::string> Harness::controls() {
  auto lines = runOk("controls");
  return lines.size() == 1 ? nlohmann::json::parse(lines[0]).get<std::vector<std::string>>()
                           : std::vector<std::string>{};
}

}  // namespace test
