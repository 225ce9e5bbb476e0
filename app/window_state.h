#pragma once
// Where the window was when the game last closed: its windowed size and
// position, the display it was on and whether it was full screen. Kept in
// window.json in the data directory, apart from the progress in settings.db,
// so that a damaged or foreign file costs a window placement and nothing else.
#include <filesystem>
#include <optional>

#include "engine/sdl/window.h"

namespace app {

inline constexpr char kWindowStateFile[] = "window.json";

// The placement saved in dir, or nullopt when there is none or it cannot be
// read (a log line says why): the window then opens at its default place.
std::optional<eng::sdl::WindowPlacement> loadWindowPlacement(const std::filesystem::path& dir);

// Saves it (a new file renamed over the old one, so a crash leaves one or the
// other whole). False, with a log line, when it cannot be written.
bool saveWindowPlacement(const std::filesystem::path& dir, const eng::sdl::WindowPlacement& placement);

}  // namespace app
