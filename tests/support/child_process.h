#pragma once
// Starting a built program as a child process for end-to-end tests: no shell,
// the arguments go straight to the process; its output is kept in files of a
// test's own folder and read back once it has ended.
#include <filesystem>
#include <string>
#include <vector>

namespace test {

struct ChildRun {
  std::vector<std::string> args;     // args[0] is the program
  std::string stdinText;             // what the child reads on standard input
  std::vector<std::string> dropEnv;  // prefixes ("DISPLAY=") of variables not passed on
  std::vector<std::string> addEnv;   // variables set for the child ("SDL_VIDEODRIVER=dummy")
};

struct ChildResult {
  int code = -1;  // exit status, or 128 + the signal that ended it
  std::string out, err;
  std::vector<std::string> lines() const;  // out, line by line
};

// Runs the child and waits for it; dir holds its stdin, stdout and stderr files.
// A child that cannot start is a test failure, with code -1.
ChildResult runChild(const ChildRun& run, const std::filesystem::path& dir);

std::string slurp(const std::filesystem::path& p);

}  // namespace test
