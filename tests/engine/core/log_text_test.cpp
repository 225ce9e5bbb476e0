/*
 * Runs byte strings through eng::log::outside with a limit of 40 and compares each result exactly,
 * one table row per test. Control characters and Unicode line separators must come back as visible
 * escapes, so that text from outside can neither begin a log line of its own nor steer a terminal.
 */
#include "engine/core/log_text.h"

#include <gtest/gtest.h>

namespace {

struct LogTextCase {
  const char* name;
  std::string in, out;
};

class LogText : public ::testing::TestWithParam<LogTextCase> {};

TEST_P(LogText, KeepsOutsideTextOnItsLine) {
  const auto& c = GetParam();
  EXPECT_EQ(eng::log::outside(c.in, 40), c.out);
}

// Literals are split after some escapes because a hex escape swallows every hex digit that
// follows: "\x85b" would be one escape. The Nul row gives its length, as construction would
// otherwise stop at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogText,
    ::testing::Values(LogTextCase{"PlainTextUnchanged", "Road Rush: race the city!", "Road Rush: race the city!"},
                      LogTextCase{"AccentsKept", "Caf\xC3\xA9", "Caf\xC3\xA9"},
                      LogTextCase{"ForgedLine", "a.png\r\n[error] forged", "a.png\\x0D\\x0A[error] forged"},
                      LogTextCase{"TerminalEscape", "\x1B[2Jhi\x7F", "\\x1B[2Jhi\\x7F"},
                      LogTextCase{"Nul", std::string("a\0b", 3), "a\\x00b"},
                      LogTextCase{"NextLineAndSeparators",
                                  "a\xC2\x85"
                                  "b\xE2\x80\xA8"
                                  "c\xE2\x80\xA9",
                                  "a\\u0085b\\u2028c\\u2029"},
                      LogTextCase{"NotUtf8", "a\xFFz", "a\xEF\xBF\xBDz"},
                      LogTextCase{"CutWithItsLength", std::string(50, 'x'),
                                  std::string(40, 'x') + " ... (50 bytes in all)"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
