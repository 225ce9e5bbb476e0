#pragma once
// The command line of `skivo`: what to run (window or headless), where the data
// lives, and the knobs tests and bug reports turn (seed, date, ads, promo URL,
// network, script).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// How the local ad network behaves (`--ads`): it fills a request with
// probability `fill` after `latency` seconds; a rewarded video pays after
// `reward` seconds of watching. `enabled` is false for `--ads none`.
struct AdsConfig {
  bool enabled = true;
  double fill = 1.0;
  double latency = 1.0;
  double reward = 5.0;
  bool operator==(const AdsConfig&) const = default;
};

struct Options {
  bool headless = false;
  std::optional<std::filesystem::path> dataDir;  // none: the per-user preference path
  std::optional<uint64_t> seed;
  std::optional<std::string> today;  // dd/MM/yyyy
  AdsConfig ads;
  std::optional<std::string> promoUrl;  // http(s) URL of the cross-promotion service
  bool offline = false;                 // reachability starts off
  std::optional<std::string> script;    // a file, or "-" for standard input
};

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  Options options;
  std::string error;  // for Action::Error
};

// Parses the arguments after the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);
CommandLine parseCommandLine(int argc, const char* const* argv);

// `none`, or comma-separated `fill=F`, `latency=S`, `reward=S` in any order and
// subset (the others keep their defaults). nullopt with *error set when invalid.
std::optional<AdsConfig> parseAdsConfig(std::string_view text, std::string* error);

// An absolute http or https URL with a host and no user name or password.
bool isValidPromoUrl(const std::string& url, std::string* error);

std::string usage();
std::string versionLine();

}  // namespace app
