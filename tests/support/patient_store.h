#pragma once
// How long a settings store made by a test lets each write wait for its
// commit: tests that read the file (or a second store) right after a write
// wait for the commit as long as it takes, where the game waits a few
// milliseconds and keeps a slow write in memory.
#include <chrono>

namespace test {

inline constexpr std::chrono::milliseconds kPatientWrites{60000};

}  // namespace test
