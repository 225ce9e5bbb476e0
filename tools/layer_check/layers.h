#pragma once
// Which folder of the tree may include which: the floors (engine below game below
// content below app) and, inside them, what each folder's library links.

#include <filesystem>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace skivo::layers {

// One library of the build: the folder its sources live in ("" for a library that only
// gathers others) and the libraries it links.
struct Library {
  std::string folder;              // relative to the source root, e.g. "engine/ui"
  std::vector<std::string> links;  // names of other libraries; unknown names are ignored
};
using Libraries = std::map<std::string, Library>;  // by library name

// Reads lines of the form `name folder link link ...` ('-' for no folder), as the build
// writes them. Blank lines and lines starting with '#' are skipped.
Libraries readLibraries(std::istream& in);

struct Violation {
  std::string file;  // relative to the source root
  int line = 0;      // 1-based; 0 for a fault of the whole file
  std::string what;  // one sentence: the include and why it may not be there
};

// Every include in engine/, game/, content/ and app/ that climbs a floor or reaches a
// folder whose library the including folder does not link (directly or through
// others), and every source file in a folder no library builds. Sorted by file and line.
std::vector<Violation> findViolations(const std::filesystem::path& root, const Libraries& libraries);

}  // namespace skivo::layers
