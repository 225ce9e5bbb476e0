#pragma once
// A reply body as one safe log line: valid UTF-8, control characters written
// as \xNN (a body cannot move the terminal's cursor or fake another line), and
// at most kMaxLoggedBytes of it, with the full length said when it is cut.
#include <string>

namespace game::promo {

inline constexpr size_t kMaxLoggedBytes = 2000;

std::string loggable(const std::string& body);

}  // namespace game::promo
