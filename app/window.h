#pragma once
// The game in a window. With a script, the script drives it as it drives the
// headless runner, with frames of exactly 1/60 s.
#include <optional>
#include <ostream>

#include "app/options.h"
#include "app/script.h"

namespace app {

// Opens the window and runs until it is closed, the game quits or the script
// ends. Returns the exit code.
int runWindowed(const Options& options, std::istream* script, std::ostream& out, std::ostream& err);

}  // namespace app
