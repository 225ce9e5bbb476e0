/*
 * Passes each line to the sink if one is set, and otherwise prints it when its level reaches the
 * minimum.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng::log {
namespace {
Level gMin = Level::Info;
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
  // This comes before the level check, so a sink also receives lines below gMin.
  if (gSink) {
    gSink(level, line);
    return;
  }
  if (level < gMin) return;
  std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
}

void setMinLevel(Level level) { gMin = level; }
void setSink(std::function<void(Level, const std::string&)> sink) { gSink = std::move(sink); }

}  // namespace eng::log
