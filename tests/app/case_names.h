#pragma once
// Readable names for table-driven tests: each case is named after its own text
// ("wait 1s" -> wait_1s, "--seed -1" -> seed_minus1), reduced to the letters,
// digits and underscores gtest allows, so that a failing case says which one it is.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace test {

inline std::string caseName(std::string_view text) {
  std::string out;
  auto separate = [&] {
    if (!out.empty() && out.back() != '_') out += '_';
  };
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else if (c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      separate();
      out += "minus";
    } else {
      separate();
    }
  }
  constexpr size_t kLongest = 60;
  if (out.size() > kLongest) out.resize(kLongest);
  while (!out.empty() && out.back() == '_') out.pop_back();
  if (!out.empty() && out.front() == '_') out.erase(0, 1);
  return out.empty() ? "empty" : out;
}

// A name generator for INSTANTIATE_TEST_SUITE_P(..., testing::ValuesIn(table), caseNames(table, text)):
// text(case) gives the words to name it by; a name already taken by an earlier
// case gets a number.
template <class T, class Text>
auto caseNames(const std::vector<T>& table, Text text) {
  return [&table, text](const testing::TestParamInfo<T>& c) {
    std::string name = caseName(text(c.param));
    int same = 0;
    for (size_t i = 0; i < c.index && i < table.size(); ++i) same += caseName(text(table[i])) == name;
    return same ? name + "_" + std::to_string(same + 1) : name;
  };
}

}  // namespace test
