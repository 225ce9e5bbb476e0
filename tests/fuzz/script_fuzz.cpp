// Any bytes as a runner script: read a line at a time, each line parsed.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  app::script::Reader reader(in);
  for (int n = 0; n < 100000; ++n) {
    auto next = reader.next();
    if (!std::holds_alternative<app::script::Command>(next)) break;
    const auto& c = std::get<app::script::Command>(next);
    if (c.line < 1 || c.line > int(size) + 1) __builtin_trap();  // a line number that is no line
    if (auto* w = std::get_if<app::script::Wait>(&c.action)) (void)app::script::framesForWait(w->seconds);
  }
  return 0;
}
