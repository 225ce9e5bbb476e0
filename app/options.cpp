/*
 * Turns the argument list into a CommandLine. Each argument is split into a name and an optional
 * inline value, and the name is looked up in the table of value options and then among the flags.
 * A value goes to the setter paired with its name, which checks it and either writes a field of
 * Options or returns the message to show. Parsing ends at the first problem, so a caller gets one
 * message at a time, and nothing is kept between calls.
 */
#include "app/options.h"

#include <memory>
#include <set>

#include "app/exact_number.h"
#include "engine/core/date.h"

namespace app {
namespace {

// "text" in double quotes, built by appending (GCC 12 takes "\"" + std::string for an overlapping copy).
std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

}  // namespace

// Starts from the defaults of AdsConfig and overwrites only the keys that are named: `fill=0.5`
// gives fill 0.5, latency 1 and reward 5. The result is built in a local, so a failure halfway
// hands out nothing.
std::optional<AdsConfig> parseAdsConfig(std::string_view text, std::string* error) {
  auto fail = [&](std::string message) -> std::optional<AdsConfig> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  AdsConfig cfg;
  // Matches only when it is the whole text; in `none,fill=1` the word goes through the loop and is
  // refused as not key=value.
  if (text == "none") {
    cfg.enabled = false;
    return cfg;
  }
  // The loop below would also refuse empty text, but with a message about an empty item instead of
  // this one.
  if (text.empty()) return fail("the ads configuration is empty (use none or fill=F,latency=S,reward=S)");
  std::set<std::string, std::less<>> seen;
  size_t start = 0;
  // The test is <= so that a trailing comma is noticed. `fill=1,` has 7 characters; after its
  // comma start is 7, one more round runs, and the empty item is refused. When no comma is left,
  // start becomes size + 1 and the loop ends.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string_view item = text.substr(start,
                                        comma == std::string_view::npos ? std::string_view::npos : comma - start);
    start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
    size_t eq = item.find('=');
    if (eq == std::string_view::npos) return fail(quoted(item) + " is not key=value (keys: fill, latency, reward)");
    std::string_view key = item.substr(0, eq), value = item.substr(eq + 1);
    // Points into cfg, so the checks below are shared by the three keys and the value is stored
    // once, after they have passed.
    double* field = key == "fill"      ? &cfg.fill
                    : key == "latency" ? &cfg.latency
                    : key == "reward"  ? &cfg.reward
                                       : nullptr;
    if (!field) return fail("unknown ads key \"" + std::string(key) + "\" (keys: fill, latency, reward)");
    // insert reports false for a key already there, so `fill=0,fill=1` is an error and the last
    // one does not silently win.
    if (!seen.insert(std::string(key)).second) return fail("ads key \"" + std::string(key) + "\" is given twice");
    auto v = exactNumber<double>(value);
    if (!v) return fail("ads " + std::string(key) + " \"" + std::string(value) + "\" is not a number");
    // Both ends are allowed: 0 never fills a request and 1 always does. The other two keys are
    // durations, with no upper limit here.
    if (key == "fill" && (*v < 0 || *v > 1)) return fail("ads fill must be between 0 and 1");
    if (key != "fill" && *v < 0) return fail("ads " + std::string(key) + " must not be negative (seconds)");
    *field = *v;
  }
  return cfg;
}

namespace {

// An option that takes a value: sets its field from the value, or says what is wrong with it.
using ValueSetter = std::optional<std::string> (*)(Options& o, const std::string& value);

// One row for each option that takes a value. The lambdas capture nothing, which is what lets them
// convert to the plain function pointer ValueSetter. A setter returns nullopt on success. usage()
// does not read this table, so a new row needs its own line there.
const std::pair<const char*, ValueSetter> kValueOptions[] = {
    {"--data-dir",
     [](Options& o, const std::string& v) -> std::optional<std::string> {
       // `--data-dir=` and a separate empty argument both arrive here as an empty string;
       // parseCommandLine leaves it to the setter to refuse one.
       if (v.empty()) return "--data-dir needs a directory";
       o.dataDir = std::filesystem::path(v);
       return std::nullopt;
     }},
    {"--seed",
     [](Options& o, const std::string& v) -> std::optional<std::string> {
       auto seed = exactNumber<uint64_t>(v);
       if (!seed) return "--seed \"" + v + "\" is not a whole number from 0 to 18446744073709551615";
       o.seed = *seed;
       return std::nullopt;
     }},
    {"--today",
     [](Options& o, const std::string& v) -> std::optional<std::string> {
       if (!eng::date::isValid(v)) return "--today \"" + v + "\" is not a date in the form dd/MM/yyyy";
       o.today = v;
       return std::nullopt;
     }},
    {"--ads",
     [](Options& o, const std::string& v) -> std::optional<std::string> {
       std::string why;
       auto ads = parseAdsConfig(v, &why);
       if (!ads) return "--ads: " + why;
       // Replaces the whole configuration, so keys left out of the value have their defaults.
       o.ads = *ads;
       return std::nullopt;
     }},
    {"--promo-url",
     [](Options& o, const std::string& v) -> std::optional<std::string> {
       std::string why;
       if (!isValidPromoUrl(v, &why)) return "--promo-url: " + why;
       o.promoUrl = v;
       return std::nullopt;
     }},
    {"--script",
     [](Options& o, const std::string& v) -> std::optional<std::string> {
       // Only emptiness is checked; whether the file can be read is found out when the script is
       // opened.
       if (v.empty()) return "--script needs a file, or - for standard input";
       o.script = v;
       return std::nullopt;
     }},
};

// Null means the name takes no value. That may still be a flag, so parseCommandLine asks isFlag
// before it calls the option unknown.
ValueSetter valueOptionNamed(const std::string& name) {
  for (const auto& [option, set] : kValueOptions)
    if (name == option) return set;
  return nullptr;
}

bool isFlag(const std::string& name) {
  return name == "--headless" || name == "--offline" || name == "--help" || name == "-h" || name == "--version";
}

}  // namespace

// Goes through the arguments from left to right, and the first one that settles the outcome wins:
// `--help --bogus` gives Help, while `--bogus --help` gives Error.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine out;
  std::set<std::string> given;
  // Returns a copy of out, in which options read before the error are still set; callers must go
  // by action.
  auto fail = [&](std::string message) {
    out.action = CommandLine::Action::Error;
    out.error = std::move(message);
    return out;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;  // --name=value
    // Splits at the first '=' only, so a URL value keeps any '=' in its query. Names with a single
    // dash are not split: `-h=1` is looked up whole and reported as unknown.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      // The value must be copied before the name is cut, since the cut drops it.
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    const ValueSetter set = valueOptionNamed(name);
    const bool flag = isFlag(name);
    // A lone `-` is reported as an unexpected argument, not as an option; it has a meaning only as
    // the value of --script.
    if (!set && !flag)
      return fail(name.rfind('-', 0) == 0 && name != "-" ? "unknown option " + name
                                                         : "unexpected argument \"" + args[i] + "\"");
    if (flag && inlineValue) return fail(name + " takes no value");
    if (name == "--help" || name == "-h" || name == "--version") {
      out.action = name == "--version" ? CommandLine::Action::Version : CommandLine::Action::Help;
      return out;
    }
    // The name is stored without its value, so `--seed 1 --seed=2` counts as a repeat.
    if (!given.insert(name).second) return fail(name + " is given twice");
    // Only --headless and --offline get this far, as the other flags have returned above. A new
    // flag needs its own case here, or it would set offline.
    if (flag) {
      (name == "--headless" ? out.options.headless : out.options.offline) = true;
      continue;
    }
    if (!inlineValue && i + 1 >= args.size()) return fail(name + " needs a value");
    // The next argument is taken whatever it looks like, which lets `-` follow --script. Advancing
    // i keeps the loop from reading the value again as an option.
    const std::string value = inlineValue ? *inlineValue : args[++i];
    if (auto why = set(out.options, value)) return fail(*why);
  }
  return out;
}

// Starts at 1 to skip the program name. With nothing after it the list is empty, and the result is
// Run with default options.
CommandLine parseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parseCommandLine(args);
}

// Written by hand: the ads defaults repeat those of AdsConfig, and the script commands repeat the
// tables in script.cpp. A change in either place has to be made here too.
std::string usage() {
  return "usage: skivo [options]\n"
         "\n"
         "With no options, opens the game window (drag it to any size; F11 toggles full screen).\n"
         "Steer with the left and right arrow keys (or A and D) or by holding the left or right\n"
         "half of the window; P or Pause pauses a run, Escape is the back key. A gamepad works\n"
         "too: D-pad or left stick, B for back.\n"
         "\n"
         "  --headless            run without a window or sound (tests, benchmarks, bug reports)\n"
         "  --script FILE|-       run the commands in FILE (or standard input), then exit;\n"
         "                        without --headless it drives the window at 60 frames a second\n"
         "  --data-dir DIR        keep settings in DIR (created if missing);\n"
         "                        default: the per-user data folder\n"
         "  --seed N              seed the random source so that runs repeat\n"
         "  --today dd/MM/yyyy    use this date as today\n"
         "  --ads CONFIG          none, or fill=F,latency=S,reward=S\n"
         "                        (fill 0..1, seconds >= 0; default fill=1,latency=1,reward=5)\n"
         "  --promo-url URL       http(s) address of the more-games service\n"
         "  --offline             start with the network unreachable\n"
         "  -h, --help            print this help and exit\n"
         "  --version             print the version and exit\n"
         "\n"
         "Script commands, one a line (# starts a comment):\n"
         "  wait S                run frames until S seconds of frame time have passed\n"
         "  frames N              run N frames\n"
         "  tap NAME              press the centre of the active control NAME (or PARENT/CHILD)\n"
         "                        and release it on the next frame; an error if there is none\n"
         "                        or something covers it (the error names the cover)\n"
         "  hold left|right       hold the pointer on that half of the screen (outside controls)\n"
         "  release               let the pointer go\n"
         "  key down|up|tap K     K is left, right (or a, d), escape, p or pause (they pause\n"
         "                        and resume a run), or (to move and press the menu focus)\n"
         "                        up, down, enter, space, tab, shift (held with tab, the\n"
         "                        focus goes back)\n"
         "  pad down|up|tap B     a virtual gamepad; B is a, b, dpad-left, dpad-right,\n"
         "                        dpad-up or dpad-down\n"
         "  autopilot on|off      let the built-in player drive: it steers, starts a ready run\n"
         "                        and taps retryBtn on the game-over panel\n"
         "  network on|off        what network reachability reports\n"
         "  today dd/MM/yyyy      change the local date\n"
         "  dump                  print the game's state as one line of JSON\n"
         "  probe NAME            print name, exists, active, text and interactable of the\n"
         "                        first object so named (or PARENT/CHILD), as JSON\n"
         "  controls              print the names of the controls a press would reach now\n"
         "  shot FILE             save the current frame as a PNG\n"
         "\n"
         "Exit status: 0 when done, 1 on a script or start-up error, 2 on a bad command line.\n";
}

std::string versionLine() { return std::string("skivo ") + SKIVO_VERSION; }

}  // namespace app
