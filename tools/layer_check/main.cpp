// layer_check ROOT LIBRARIES: prints every include of ROOT's engine/, game/, content/
// and app/ that climbs a floor or reaches a library its folder does not link, as
// `file:line: what`, and exits 1 if there is any. LIBRARIES is the list the build
// writes (build/<preset>/layers.txt).

#include <fstream>
#include <iostream>

#include "layers.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: layer_check ROOT LIBRARIES\n";
    return 2;
  }
  std::ifstream list(argv[2]);
  if (!list) {
    std::cerr << "layer_check: cannot read " << argv[2] << "\n";
    return 2;
  }
  const auto libraries = skivo::layers::readLibraries(list);
  if (libraries.empty()) {
    std::cerr << "layer_check: " << argv[2] << " names no library\n";
    return 2;
  }
  const auto violations = skivo::layers::findViolations(argv[1], libraries);
  for (const auto& v : violations) std::cout << v.file << ":" << v.line << ": " << v.what << "\n";
  if (!violations.empty()) {
    std::cout << violations.size() << " include(s) break the layers\n";
    return 1;
  }
  return 0;
}
