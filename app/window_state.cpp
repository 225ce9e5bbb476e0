/*
 * Reads and writes the window's placement as a small JSON file. Loading is all or nothing: one bad
 * member rejects the whole file, so a half-filled placement is never returned. Saving writes a
 * second file beside the old one and renames it into place. Neither failure is fatal to the
 * caller, which gets nullopt or false.
 */
#include "app/window_state.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"

namespace app {
namespace {

// Bounds that no real window leaves; anything outside them is a damaged file.
constexpr int kMaxCoordinate = 1 << 16;

// The range is checked on the long long, before the cast to int could cut it. A width of 0 or
// 65537 is refused, and so is 800.0, which JSON holds as a float.
std::optional<int> intMember(const nlohmann::json& j, const char* name, int lo, int hi) {
  auto it = j.find(name);
  if (it == j.end() || !it->is_number_integer()) return std::nullopt;
  auto v = it->get<long long>();
  if (v < lo || v > hi) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

std::optional<eng::sdl::WindowPlacement> loadWindowPlacement(const std::filesystem::path& dir) {
  const auto path = dir / kWindowStateFile;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  // With exceptions off, bad JSON gives a discarded value, which is not an object. An empty file
  // or one that did not open ends in the same warning.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) {
    eng::log::warn("window: ", path.string(), " is not a window state; opening at the default place");
    return std::nullopt;
  }
  eng::sdl::WindowPlacement p;
  auto x = intMember(j, "x", -kMaxCoordinate, kMaxCoordinate), y = intMember(j, "y", -kMaxCoordinate, kMaxCoordinate);
  auto w = intMember(j, "width", 1, kMaxCoordinate), h = intMember(j, "height", 1, kMaxCoordinate);
  auto display = intMember(j, "display", 0, 255);
  auto full = j.find("fullscreen");
  if (!x || !y || !w || !h || !display || full == j.end() || !full->is_boolean()) {
    eng::log::warn("window: ", path.string(), " has a member missing or out of range; opening at the default place");
    return std::nullopt;
  }
  p.x = *x;
  p.y = *y;
  p.width = *w;
  p.height = *h;
  p.display = *display;
  p.fullscreen = full->get<bool>();
  return p;
}

bool saveWindowPlacement(const std::filesystem::path& dir, const eng::sdl::WindowPlacement& p) {
  const auto path = dir / kWindowStateFile;
  const auto fresh = dir / (std::string(kWindowStateFile) + ".new");
  nlohmann::json j = {{"x", p.x},
                      {"y", p.y},
                      {"width", p.width},
                      {"height", p.height},
                      {"display", p.display},
                      {"fullscreen", p.fullscreen}};
  {
    // The inner scope closes the file before the rename, which some platforms refuse for an open
    // file.
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << j.dump(2) << '\n';
    // One test covers opening, writing and flushing, since a failure in any of them leaves the
    // stream in a failed state.
    if (!out.flush()) {
      eng::log::warn("window: cannot write ", fresh.string(), "; the window's place is not kept");
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(fresh, path, ec);
  if (ec) {
    eng::log::warn("window: cannot replace ", path.string(), ": ", ec.message());
    // Reuses ec, so the message above has to be logged first.
    std::filesystem::remove(fresh, ec);
    return false;
  }
  return true;
}

}  // namespace app
