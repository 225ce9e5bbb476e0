#pragma once
// What `skivo` does with its command line: print help or version, run a script
// headless, or open the window (driven by a script when one is given).
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a script error, or the game could not start
inline constexpr int kExitUsage = 2;    // bad options

// Runs the program for the arguments after its name. in is read for `--script -`;
// out gets command output, help and version; err gets errors (log lines go to
// the engine log, stderr by default).
int runApp(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace app
