#include "engine/sdl/software_target.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace eng::sdl {
namespace {
SurfacePtr makeFrame(int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  SurfacePtr s = makeArgbSurface(w, h);
  if (s) SDL_FillRect(s.get(), nullptr, 0xFF000000u);
  return s;
}
// The PNG encoded into memory, so that writing the file is one checked step.
std::optional<std::vector<unsigned char>> encodePng(SDL_Surface* surface) {
  std::vector<unsigned char> bytes;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return std::nullopt;
  // The callbacks are plain functions and cannot capture, so the vector travels in data1; it must
  // outlive rw.
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
    auto* out = static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1);
    const auto* p = static_cast<const unsigned char*>(data);
    out->insert(out->end(), p, p + size * count);
    return count;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  // The 1 hands rw over to SDL_image, which closes it; the close callback above then frees it.
  if (IMG_SavePNG_RW(surface, rw, 1) != 0) return std::nullopt;
  return bytes;
}

// Writes all of bytes to fd; 0, or the errno of what stopped it.
int writeAll(int fd, const std::vector<unsigned char>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += size_t(n);
  }
  return 0;
}

// A device or a pipe (`shot /dev/stdout` into a pipe) is written as it is:
// there is no file to replace, and a pipe that nobody reads is an error
// rather than a wait for ever.
bool writeThrough(const std::string& path, const std::vector<unsigned char>& bytes, std::string* why) {
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = errno == ENXIO ? "nothing reads the pipe" : std::strerror(errno);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // opened; now writes wait for the reader
  int error = writeAll(fd, bytes);
  if (::close(fd) != 0 && !error) error = errno;
  if (error) *why = std::strerror(error);
  return error == 0;
}

// The file a new picture takes the place of: a symbolic link's target, link
// by link (so the link stays and its target is replaced in its own folder),
// else the path itself.
std::filesystem::path replacedFile(const std::filesystem::path& path) {
  std::filesystem::path p = path;
  for (int hops = 0; hops < 40; ++hops) {  // as many as the system follows
    std::error_code ec;
    if (!std::filesystem::is_symlink(p, ec)) break;
    std::filesystem::path next = std::filesystem::read_symlink(p, ec);
    if (ec) break;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return p;
}

// Writes bytes to a file beside the one they replace and renames it into place:
// a disk that fills up or fails leaves no truncated picture under the name, and
// says so. Only a regular file (or none yet) is replaced.
bool writeWhole(const std::string& path, const std::vector<unsigned char>& bytes, std::string* why) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (!S_ISDIR(st.st_mode)) return writeThrough(path, bytes, why);
    *why = std::strerror(EISDIR);
    return false;
  }
  const std::string target = replacedFile(path).string();
  const std::string part = target + ".part";
  int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  int error = writeAll(fd, bytes);
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && std::rename(part.c_str(), target.c_str()) != 0) error = errno;
  if (error) {
    std::remove(part.c_str());
    *why = std::strerror(error);
    return false;
  }
  return true;
}
}  // namespace

// The base is built before own_ exists, so it starts with no surface and gets the frame in the
// body.
SoftwareTarget::SoftwareTarget(int width, int height) : SurfaceBackend(nullptr), own_(makeFrame(width, height)) {
  if (!own_) log::error("render: cannot make a ", width, " x ", height, " frame: ", SDL_GetError());
  setSurface(own_.get());
}

bool SoftwareTarget::savePng(const std::string& path) {
  if (!own_) {
    log::error("shot: no frame to save to ", path);
    return false;
  }
  endFrame();
  auto png = encodePng(own_.get());
  if (!png) {
    SDL_SetError("cannot encode the PNG: %s", IMG_GetError());
    log::error("shot: cannot encode ", path, ": ", SDL_GetError());
    return false;
  }
  std::string why;
  if (!writeWhole(path, *png, &why)) {
    SDL_SetError("%s", why.c_str());
    log::error("shot: cannot write ", path, ": ", why);
    return false;
  }
  return true;
}

Color SoftwareTarget::pixel(int x, int y) const {
  if (!own_ || x < 0 || y < 0 || x >= own_->w || y >= own_->h) return {0, 0, 0, 0};
  finishDraws();
  uint32_t p = static_cast<const uint32_t*>(own_->pixels)[y * (own_->pitch / 4) + x];
  return {((p >> 16) & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, (p & 0xff) / 255.0f, (p >> 24) / 255.0f};
}

}  // namespace eng::sdl
