#include "engine/core/picture_header.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>

namespace eng {

std::string fileHead(const std::string& file, size_t n) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

bool svgSize(const std::string& head, float& w, float& h) {
  auto at = head.find("<svg");
  if (at == std::string::npos) return false;
  auto end = head.find('>', at);
  std::string tag = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
  static const std::regex wre(R"(\swidth\s*=\s*"([0-9.]+))"), hre(R"(\sheight\s*=\s*"([0-9.]+))");
  std::smatch m;
  // strtof, not stof: a value of dots alone reads as 0 instead of throwing.
  if (std::regex_search(tag, m, wre)) w = std::strtof(m[1].str().c_str(), nullptr);
  if (std::regex_search(tag, m, hre)) h = std::strtof(m[1].str().c_str(), nullptr);
  return w > 0 && h > 0;
}

}  // namespace eng
