// Any bytes as a command line (arguments split at NUL bytes), and as an --ads
// value and a promo URL on their own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  size_t start = 0;
  for (size_t i = 0; i <= bytes.size(); ++i) {
    if (i == bytes.size() || bytes[i] == '\0') {
      args.push_back(bytes.substr(start, i - start));
      start = i + 1;
    }
  }
  app::CommandLine cl = app::parseCommandLine(args);
  if (cl.action == app::CommandLine::Action::Run) {
    const auto& ads = cl.options.ads;
    // A run only starts with ad timings a player could wait out.
    if (ads.enabled && !(ads.fill >= 0 && ads.fill <= 1 && ads.latency >= 0 && ads.reward >= 0)) __builtin_trap();
  }
  std::string why;
  if (auto ads = app::parseAdsConfig(bytes, &why); !ads && why.empty()) __builtin_trap();  // refused without a word
  (void)app::isValidPromoUrl(bytes, &why);
  return 0;
}
