/*
 * Sends each line to the installed sink or, when there is none, to stderr. The lowest level is
 * read from the environment once, at start-up, and filters stderr alone, so a sink gets Debug
 * lines as well.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace eng::log {
namespace {

// SKIVO_LOG=debug|info|warn|error sets the lowest level written; info by default.
Level levelFromEnvironment() {
  const char* env = std::getenv("SKIVO_LOG");
  // An unset variable becomes an empty name, which matches no level and ends as Info, like a
  // misspelt one.
  const std::string_view name = env ? env : "";
  for (Level l : {Level::Debug, Level::Info, Level::Warn, Level::Error})
    if (name == levelName(l)) return l;
  return Level::Info;
}

Level gMin = levelFromEnvironment();
std::function<void(Level, const std::string&)> gSink;

}  // namespace

const char* levelName(Level level) {
  switch (level) {
    case Level::Debug:
      return "debug";
    case Level::Info:
      return "info";
    case Level::Warn:
      return "warn";
    case Level::Error:
      return "error";
  }
  return "?";
}

void write(Level level, const std::string& line) {
  if (gSink) {
    gSink(level, line);
    return;
  }
  if (level < gMin) return;
  std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
}

void setSink(std::function<void(Level, const std::string&)> sink) { gSink = std::move(sink); }

}  // namespace eng::log
