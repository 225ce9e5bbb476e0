/*
 * Gives the current local date as fixed-width text, or the override while one is set. Overrides
 * are validated on the way in, so today() returns them unchecked.
 */
#include "engine/core/date.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace eng::date {
namespace {
std::optional<std::string> gOverride;
}

bool isValid(const std::string& s) {
  if (s.size() != 10 || s[2] != '/' || s[5] != '/') return false;
  // With digits confirmed at each position, std::stoi below cannot throw or meet a sign.
  for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  int d = std::stoi(s.substr(0, 2)), m = std::stoi(s.substr(3, 2)), y = std::stoi(s.substr(6, 4));
  // A day the calendar has: no 31/04, and 29/02 only in a leap year.
  return std::chrono::year_month_day(std::chrono::year(y), std::chrono::month(unsigned(m)),
                                     std::chrono::day(unsigned(d)))
      .ok();
}

bool setTodayOverride(std::optional<std::string> s) {
  // Rejected text leaves the earlier override in force; nullopt skips the check and clears it.
  if (s && !isValid(*s)) return false;
  gOverride = std::move(s);
  return true;
}

std::string today() {
  if (gOverride) return *gOverride;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  // tm_mon counts from 0 and tm_year from 1900.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
  return buf;
}

}  // namespace eng::date
