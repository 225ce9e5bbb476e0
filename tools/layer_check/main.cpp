// layer_check [--write] ROOT LIBRARIES: prints every include of ROOT's engine/,
// game/, content/ and app/ that climbs a floor, reaches a library its folder does not
// link, or goes between libraries that link each other, and every picture of the
// floors in ROOT's Markdown files that is not the one LIBRARIES makes, as
// `file:line: what`, and exits 1 if there is any. With --write the pictures are
// redrawn instead. LIBRARIES is the list the build writes (build/<preset>/layers.txt).

#include <fstream>
#include <iostream>
#include <string>

#include "layers.h"

int main(int argc, char** argv) {
  const bool write = argc == 4 && std::string(argv[1]) == "--write";
  if (argc != 3 && !write) {
    std::cerr << "usage: layer_check [--write] ROOT LIBRARIES\n";
    return 2;
  }
  const char* root = argv[argc - 2];
  const char* listFile = argv[argc - 1];
  std::ifstream list(listFile);
  if (!list) {
    std::cerr << "layer_check: cannot read " << listFile << "\n";
    return 2;
  }
  const auto libraries = skivo::layers::readLibraries(list);
  if (libraries.empty()) {
    std::cerr << "layer_check: " << listFile << " names no library\n";
    return 2;
  }
  auto violations = skivo::layers::findViolations(root, libraries);
  const auto pictures = skivo::layers::checkPictures(root, libraries, write);
  violations.insert(violations.end(), pictures.begin(), pictures.end());
  for (const auto& v : violations) std::cout << v.file << ":" << v.line << ": " << v.what << "\n";
  if (!violations.empty()) {
    std::cout << violations.size() << " fault(s) in the layers\n";
    return 1;
  }
  return 0;
}
