/*
 * Reads a WAV file's playing time by walking its chunk headers, without loading the samples. A
 * failed read or a missing chunk ends in nullopt.
 */
#include "engine/audio/clip_length.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace eng {
namespace {
// Assembles the bytes by hand, so the result does not depend on the machine's byte order.
uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
}  // namespace

std::optional<double> wavSeconds(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return std::nullopt;
  uint32_t byteRate = 0;
  // Walk the chunks: "fmt " gives the byte rate, "data" the amount of sound.
  for (int guard = 0; guard < 64; ++guard) {
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) return std::nullopt;
    const uint32_t size = le32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
      byteRate = le32(fmt + 8);
      // Skips what is left of the chunk plus its pad byte: a size of 18 skips 2, a size of 17
      // skips 1 + 1.
      in.seekg(static_cast<std::streamoff>(size) - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (byteRate == 0) return std::nullopt;
      // For example, 176400 bytes at 88200 bytes a second give 2 seconds.
      return static_cast<double>(size) / byteRate;
    } else {
      in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);  // chunks are word aligned
    }
    if (!in) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace eng
