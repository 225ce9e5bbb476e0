#pragma once
// Numbers typed on the command line and in scripts: the whole text must be the
// number, with nothing before or after it.
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

namespace app {

// The text as a T; nullopt when it is not one (or, for a fraction, not finite).
template <class T>
std::optional<T> exactNumber(std::string_view text) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace app
