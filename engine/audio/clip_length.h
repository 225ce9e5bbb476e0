#pragma once
// The playing time of a sound file, read from its header.
#include <optional>
#include <string>

namespace eng {

// Seconds of sound in a PCM WAV file; nullopt for anything else or a damaged file.
std::optional<double> wavSeconds(const std::string& file);

}  // namespace eng
