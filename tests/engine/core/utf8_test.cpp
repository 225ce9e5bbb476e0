/*
 * Runs byte strings through the UTF-8 sanitizer and compares the result with the expected text.
 * Each case also requires the result to be valid, and the input to count as valid exactly when it
 * equals the expected text.
 */
#include "engine/core/utf8.h"

#include <gtest/gtest.h>

namespace {

const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD

struct Utf8Case {
  const char* name;
  std::string in, out;
};

class Utf8Sanitize : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Sanitize, ReplacesWhatIsNotUtf8) {
  const auto& c = GetParam();
  EXPECT_EQ(eng::utf8::sanitize(c.in), c.out);
  EXPECT_TRUE(eng::utf8::isValid(eng::utf8::sanitize(c.in)));
  EXPECT_EQ(eng::utf8::isValid(c.in), c.in == c.out);
}

// Each byte of a broken sequence gets its own U+FFFD: E2 82 cut off at the end gives two. E9 is a
// lead byte, but the ! after it is no continuation and is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Sanitize,
    ::testing::Values(Utf8Case{"Ascii", "Road Racer", "Road Racer"},
                      Utf8Case{"AccentsAndEmoji", "Caf\xC3\xA9 \xF0\x9F\x9A\x97", "Caf\xC3\xA9 \xF0\x9F\x9A\x97"},
                      Utf8Case{"Latin1Byte", "Caf\xE9!", "Caf" + kBad + "!"},
                      Utf8Case{"StrayContinuation", "a\x80z", "a" + kBad + "z"},
                      Utf8Case{"CutOffAtTheEnd", "ok\xE2\x82", "ok" + kBad + kBad},
                      Utf8Case{"Overlong", "\xC0\xAF", kBad + kBad},
                      Utf8Case{"Surrogate", "\xED\xA0\x80x", kBad + kBad + kBad + "x"},
                      Utf8Case{"PastTheLastCodePoint", "\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},
                      Utf8Case{"EmbeddedNulKept", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
