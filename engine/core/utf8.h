#pragma once
// Text from outside (a web reply) made safe to lay out: valid UTF-8 throughout.
#include <string>
#include <string_view>

namespace eng::utf8 {

bool isValid(std::string_view text);
// The text with every byte that does not belong to a well-formed UTF-8
// sequence (stray continuation bytes, cut-off sequences, overlong forms,
// surrogates, values past U+10FFFF) replaced by U+FFFD, one for each such
// byte. Valid text comes back unchanged.
std::string sanitize(std::string_view text);

}  // namespace eng::utf8
