#pragma once
// The engine log: levelled lines to stderr, or to a sink a test installs.
#include <functional>
#include <sstream>
#include <string>

namespace eng::log {

enum class Level { Debug, Info, Warn, Error };

void write(Level level, const std::string& line);
// A sink replaces stderr (tests read the game's diagnostic lines this way); empty restores it.
void setSink(std::function<void(Level, const std::string&)> sink);
const char* levelName(Level level);

template <class... A>
std::string concat(const A&... parts) {
  std::ostringstream os;
  (os << ... << parts);
  return os.str();
}
template <class... A>
void debug(const A&... p) {
  write(Level::Debug, concat(p...));
}
template <class... A>
void info(const A&... p) {
  write(Level::Info, concat(p...));
}
template <class... A>
void warn(const A&... p) {
  write(Level::Warn, concat(p...));
}
template <class... A>
void error(const A&... p) {
  write(Level::Error, concat(p...));
}

}  // namespace eng::log
