// Fractions read without from_chars (as the web build reads them) read as
// from_chars reads them: the same texts taken, the same bits. (Infinities and
// NaN, which from_chars reads, are no number for the game either way.)
#include "app/exact_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

std::optional<double> viaFromChars(std::string_view text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

TEST(DecimalFraction, ReadsWhatFromCharsReads) {
  for (const char* text : {"0", "-0", "1", "1.5", "-2.25", ".5", "5.", "0.1", "0.3", "1e3", "1E-3", "2.5e+2",
                           "123456789012345678901234567890", "0.000000000000000000001", "1.7976931348623157e308",
                           "2.2250738585072014e-308", "9007199254740993", "0.1666666666666666666666", "00012.50",
                           // not numbers, or not all of the text
                           "", "-", ".", "-.", "+1", " 1", "1 ", "1e", "1e+", "e5", "1.2.3", "0x10", "1,5", "--1", "1s",
                           "inf", "nan", "1e400", "-1e400", "1e-400"}) {
    SCOPED_TRACE(text);
    auto mine = app::decimalFraction(text);
    auto theirs = viaFromChars(text);
    ASSERT_EQ(mine.has_value(), theirs.has_value());
    if (mine && theirs) {
      EXPECT_EQ(0, std::memcmp(&*mine, &*theirs, sizeof(double))) << *mine << " vs " << *theirs;
    }
  }
}

TEST(ExactNumber, TakesOnlyWholeFiniteNumbers) {
  EXPECT_EQ(app::exactNumber<double>("2.5"), 2.5);
  EXPECT_FALSE(app::exactNumber<double>("inf"));
  EXPECT_FALSE(app::exactNumber<double>("2.5 "));
  EXPECT_EQ(app::exactNumber<uint64_t>("18446744073709551615"), 18446744073709551615ull);
  EXPECT_FALSE(app::exactNumber<uint64_t>("18446744073709551616"));
  EXPECT_FALSE(app::exactNumber<uint64_t>("-1"));
}

}  // namespace
