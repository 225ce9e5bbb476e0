#pragma once
// Text from outside the game (a web reply, an address, a file name) made fit to
// be part of one log line: valid UTF-8; control characters, which could end the
// line, add a forged one or move the terminal's cursor, written as \xNN (the C1
// controls and the Unicode line and paragraph separators as \uNNNN); and at most
// maxBytes of the text, the full length said when it is cut.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng::log {

std::string outside(std::string_view text, size_t maxBytes = 200);

}  // namespace eng::log
