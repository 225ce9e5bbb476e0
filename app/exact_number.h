#pragma once
// Numbers typed on the command line and in scripts: the whole text must be the
// number, with nothing before or after it.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace app {

// A finite decimal fraction as std::from_chars reads one ("-1.5", ".5", "2e-3"; no
// '+', spaces or hex), for standard libraries without from_chars for double
// (the web build's). The value is strtod's, correctly rounded as from_chars'
// is; nullopt when the text is not one or the value does not fit.
inline std::optional<double> decimalFraction(std::string_view text) {
  size_t i = 0, n = text.size();
  auto digits = [&] {
    size_t from = i;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  if (i < n && text[i] == '-') ++i;
  size_t mantissa = digits();
  if (i < n && text[i] == '.') ++i, mantissa += digits();
  if (mantissa == 0) return std::nullopt;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != n) return std::nullopt;
  std::string copy(text);  // strtod needs the terminating zero
  errno = 0;
  double v = std::strtod(copy.c_str(), nullptr);
  if (errno == ERANGE) return std::nullopt;
  return v;
}

// The text as a T; nullopt when it is not one (or, for a fraction, not finite).
template <class T>
std::optional<T> exactNumber(std::string_view text) {
#if defined(__cpp_lib_to_chars)
  constexpr bool viaFromChars = true;
#else
  constexpr bool viaFromChars = !std::is_floating_point_v<T>;
#endif
  T v{};
  if constexpr (viaFromChars) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  } else {
    auto d = decimalFraction(text);
    if (!d) return std::nullopt;
    v = static_cast<T>(*d);
  }
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace app
