// Any bytes as the more-games service's reply, and as a reply body written
// to the log.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log_text.h"
#include "game/promo/promo_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto reply = game::readPromoReply(text, &why);
  if (!reply && why.empty()) __builtin_trap();  // refused without a word
  (void)eng::log::outside(text, 2000);
  return 0;
}
