/*
 * Finds the folder for the user's pictures and reserves a new file name in it. The lookup takes
 * the configuration folder from the environment, reads the start of the user-dirs file there, and
 * picks the last usable entry from its lines. Without such an entry it falls back to a folder
 * under home. Relative paths in the environment count as unset throughout. Creating the file is a
 * separate step that takes whatever folder it is given and makes it if missing.
 */
#include "engine/platform/pictures_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace eng {
namespace {

constexpr std::string_view kKey = "XDG_PICTURES_DIR";
constexpr size_t kLongestFile = 64 * 1024;  // a user-dirs file is a dozen short lines

bool isAbsolute(const char* p) { return p && p[0] == '/'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The value after "=": a quoted string with backslash escapes, or the bare rest of the line.
std::optional<std::string> valueOf(std::string_view v) {
  v = trimmed(v);
  if (v.empty() || v.front() != '"') return std::string(v);
  std::string out;
  for (size_t i = 1; i < v.size(); ++i) {
    if (v[i] == '"') return out;
    // The character after a backslash is taken as it is, so an escaped quote does not end the
    // value.
    if (v[i] == '\\' && i + 1 < v.size()) ++i;
    out += v[i];
  }
  return std::nullopt;  // no closing quote
}

std::optional<std::filesystem::path> expanded(const std::string& value, const char* home) {
  constexpr std::string_view kHome = "$HOME";
  // The name must end the value or be followed by a slash, so "$HOMEWORK/x" is not taken for the
  // home folder.
  if (value.compare(0, kHome.size(), kHome) == 0 && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
    if (!isAbsolute(home)) return std::nullopt;
    // The slash after $HOME is skipped because joining a path with an absolute one would discard
    // home. For a bare "$HOME" the minimum gives 5 rather than 6, since substr throws when it
    // starts past the end.
    return std::filesystem::path(home) / value.substr(std::min(value.size(), kHome.size() + 1));
  }
  if (!value.empty() && value.front() == '/') return std::filesystem::path(value);
  return std::nullopt;  // a relative path or another variable: not a form the file may use
}

std::string localStamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

// The start of a regular file; nullopt for anything else (absent, a folder, a
// named pipe or a device), found without blocking on it. *other: something
// other than a regular file lies there.
std::optional<std::string> regularFileText(const std::filesystem::path& path, bool* other) {
  *other = false;
  // Without O_NONBLOCK, opening a named pipe would wait for a writer; O_NOCTTY keeps a terminal
  // device from becoming the controlling terminal.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> text;
  // The check is made on the open descriptor, so the file examined is the very one that is read.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    text.emplace(kLongestFile, '\0');
    const ssize_t n = ::read(fd, text->data(), kLongestFile);
    // A failed read gives an empty text rather than nullopt, which callers treat as a file without
    // entries.
    text->resize(n > 0 ? size_t(n) : 0);
  } else {
    *other = true;
  }
  ::close(fd);
  return text;
}

}  // namespace

UserEnvironment UserEnvironment::current() { return {std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME")}; }

std::optional<std::filesystem::path> picturesDirFromUserDirs(std::string_view fileText, const char* home) {
  std::optional<std::filesystem::path> found;
  std::istringstream lines{std::string(fileText)};
  std::string raw;
  while (std::getline(lines, raw)) {
    std::string_view line = trimmed(raw);
    if (line.empty() || line.front() == '#' || line.substr(0, kKey.size()) != kKey) continue;
    std::string_view rest = trimmed(line.substr(kKey.size()));
    if (rest.empty() || rest.front() != '=') continue;  // another key that starts alike
    auto value = valueOf(rest.substr(1));
    if (!value) continue;
    // A later line that cannot be used leaves the earlier result in place.
    if (auto dir = expanded(*value, home)) found = std::move(dir);  // the last setting counts, as in a shell
  }
  return found;
}

std::optional<std::filesystem::path> picturesFolder(const UserEnvironment& env, std::string* error) {
  const char* home = isAbsolute(env.home) ? env.home : nullptr;
  std::filesystem::path config;
  if (isAbsolute(env.configHome))
    config = env.configHome;
  else if (home)
    config = std::filesystem::path(home) / ".config";
  if (!config.empty()) {
    const std::filesystem::path userDirs = config / "user-dirs.dirs";
    bool other = false;
    if (auto text = regularFileText(userDirs, &other)) {
      // A file without a usable entry is no error; the search goes on to the default under home.
      if (auto dir = picturesDirFromUserDirs(*text, home)) return dir;
    } else if (other) {
      log::warn("share: ", userDirs.string(), " is not a regular file; it is passed over");
    }
  }
  if (home) return std::filesystem::path(home) / "Pictures";
  if (error) *error = "HOME is not set";
  return std::nullopt;
}

std::optional<std::filesystem::path> newPictureFile(const std::filesystem::path& dir, const std::string& stem,
                                                    std::time_t when, std::string* error) {
  auto fail = [&](std::string message) -> std::optional<std::filesystem::path> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return fail("cannot make " + dir.string() + ": " + ec.message());
  std::string base = stem;
  base.append("-").append(localStamp(when));
  constexpr int kMostTries = 1000;
  for (int n = 1; n <= kMostTries; ++n) {
    std::string name = base;
    if (n > 1) name.append("-").append(std::to_string(n));
    const std::filesystem::path file = dir / name.append(".png");
    // O_EXCL checks and creates in one step, so two programs saving in the same second cannot both
    // get a name. The empty file left behind holds the name for the caller to fill.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return file;
    }
    // Only a taken name is worth another try; a full disk or a missing permission would fail for
    // the next names too.
    if (errno != EEXIST) return fail("cannot write in " + dir.string() + ": " + std::strerror(errno));
  }
  return fail("no free name for " + base + " in " + dir.string());
}

std::string withTilde(const std::filesystem::path& path, const char* home) {
  std::string p = path.string();
  if (!isAbsolute(home)) return p;
  std::string h = home;
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  // The character after home must be a slash, so with home "/home/u" the path "/home/u/a.png"
  // becomes "~/a.png" while "/home/user/a.png" stays whole. Home itself is also returned
  // unchanged.
  if (p.size() <= h.size() || p.compare(0, h.size(), h) != 0 || p[h.size()] != '/') return p;
  std::string out(1, '~');
  out.append(p, h.size(), std::string::npos);
  return out;
}

}  // namespace eng
