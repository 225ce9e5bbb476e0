/*
 * Reads a picture's pixel size from its first bytes, so no image decoder is needed. A caller loads
 * a prefix with fileHead and hands it to the parser for that format. The PNG and JPEG parsers
 * check the prefix length before they index into it, because bigEndian does no bounds check of its
 * own.
 */
#include "engine/core/picture_header.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>

namespace eng {

std::string fileHead(const std::string& file, size_t n) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(n, '\0');
  // A short read puts the stream in a failed state, but gcount still tells how many bytes arrived,
  // so the buffer is cut to that; a file that did not open gives an empty string.
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

bool svgSize(const std::string& head, float& w, float& h) {
  auto at = head.find("<svg");
  if (at == std::string::npos) return false;
  auto end = head.find('>', at);
  std::string tag = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
  // The leading \s keeps stroke-width from matching as width. The digits end at a unit, so a width
  // of 120px reads as 120.
  static const std::regex wre(R"(\swidth\s*=\s*"([0-9.]+))"), hre(R"(\sheight\s*=\s*"([0-9.]+))");
  std::smatch m;
  // strtof, not stof: a value of dots alone reads as 0 instead of throwing.
  if (std::regex_search(tag, m, wre)) w = std::strtof(m[1].str().c_str(), nullptr);
  if (std::regex_search(tag, m, hre)) h = std::strtof(m[1].str().c_str(), nullptr);
  return w > 0 && h > 0;
}

namespace {
unsigned bigEndian(const std::string& b, size_t at, int bytes) {
  unsigned v = 0;
  // The cast stops bytes above 0x7F from being sign-extended. Bytes 01 2C give 1 * 256 + 44 = 300.
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}
}  // namespace

bool pngSize(const std::string& head, unsigned& w, unsigned& h) {
  static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  // 24 bytes cover the signature (8), chunk length (4), chunk type (4), width at 16 and height at
  // 20.
  if (head.size() < 24 || head.compare(0, 8, signature, 8) != 0 || head.compare(12, 4, "IHDR") != 0) return false;
  w = bigEndian(head, 16, 4);
  h = bigEndian(head, 20, 4);
  return w > 0 && h > 0;
}

bool jpegSize(const std::string& b, unsigned& w, unsigned& h) {
  if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8)
    return false;
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return false;
    unsigned marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
      at += 2;
      continue;
    }
    unsigned length = bigEndian(b, at + 2, 2);
    if (length < 2) return false;
    // Start-of-frame markers (every C0..CF but the table markers C4, C8 and CC) carry the size.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      // A precision byte follows the length, so height starts at offset 5 and width at 7, ending
      // at 9.
      if (at + 9 > b.size()) return false;
      h = bigEndian(b, at + 5, 2);
      w = bigEndian(b, at + 7, 2);
      return w > 0 && h > 0;
    }
    // The length counts its own two bytes but not the marker's: a segment at 2 with length 16 puts
    // the next marker at 20.
    at += 2 + length;
  }
  return false;
}

}  // namespace eng
