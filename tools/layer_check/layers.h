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

// Every include in engine/, game/, content/ and app/ that climbs a floor, reaches a
// folder whose library the including folder does not link (directly or through
// others), or goes between two libraries that link each other; every pair of
// libraries that link each other with no include between them (at the first one's
// folder, line 0); and every source file in a folder no library builds. Sorted by
// file and line.
std::vector<Violation> findViolations(const std::filesystem::path& root, const Libraries& libraries);

// A picture of the floors inside one top folder ("engine" or "game"): its folders,
// highest floor first, each floor's folders linking only folders on floors below,
// and for each folder every folder of the top it may include. Plain text lines.
std::string floorsPicture(const Libraries& libraries, const std::string& top);

// The pictures kept in the Markdown files under ROOT (ROOT/*.md and the READMEs of
// the floors), between a line `<!-- floors of TOP (made by layer_check) -->` and the
// next `<!-- end of floors -->`. Each picture that differs from floorsPicture is a
// violation at its opening line; with write set, it is rewritten instead.
std::vector<Violation> checkPictures(const std::filesystem::path& root, const Libraries& libraries, bool write);

}  // namespace skivo::layers
