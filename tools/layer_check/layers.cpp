#include "layers.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace skivo::layers {
namespace fs = std::filesystem;

namespace {

// The floors, lowest first: a file may include its own floor and the ones below it.
const std::vector<std::string> kFloors = {"engine", "game", "content", "app"};

int floorOf(const std::string& path) {
  const std::string top = path.substr(0, path.find('/'));
  const auto it = std::find(kFloors.begin(), kFloors.end(), top);
  return it == kFloors.end() ? -1 : static_cast<int>(it - kFloors.begin());
}

bool isSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

bool inFolder(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The library whose folder holds the file: the longest folder that is a prefix.
const std::string* libraryOf(const std::string& path, const Libraries& libraries) {
  const std::string* best = nullptr;
  size_t bestLength = 0;
  for (const auto& [name, library] : libraries) {
    if (!library.folder.empty() && inFolder(path, library.folder) && library.folder.size() > bestLength) {
      best = &name;
      bestLength = library.folder.size();
    }
  }
  return best;
}

// The folders a library may include: its own and those of every library it links,
// followed through libraries that only gather others. Cycles are fine.
std::set<std::string> reachableFolders(const std::string& name, const Libraries& libraries) {
  std::set<std::string> seen, folders;
  std::vector<std::string> pending = {name};
  while (!pending.empty()) {
    const std::string next = pending.back();
    pending.pop_back();
    const auto it = libraries.find(next);
    if (it == libraries.end() || !seen.insert(next).second) continue;
    if (!it->second.folder.empty()) folders.insert(it->second.folder);
    pending.insert(pending.end(), it->second.links.begin(), it->second.links.end());
  }
  return folders;
}

// The included file relative to the root, or "" when it is not one of ours (a system
// or library header). Paths starting at a floor are from the root; others are from the
// including file's folder.
std::string resolveInclude(const fs::path& root, const std::string& includer, const std::string& included) {
  if (floorOf(included) >= 0) return fs::path(included).lexically_normal().generic_string();
  const fs::path beside = (fs::path(includer).parent_path() / included).lexically_normal();
  if (!fs::exists(root / beside)) return "";
  return beside.generic_string();
}

}  // namespace

Libraries readLibraries(std::istream& in) {
  Libraries libraries;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, folder;
    if (!(words >> name) || name[0] == '#' || !(words >> folder)) continue;
    Library& library = libraries[name];
    library.folder = folder == "-" ? "" : folder;
    for (std::string link; words >> link;) library.links.push_back(link);
  }
  return libraries;
}

std::vector<Violation> findViolations(const fs::path& root, const Libraries& libraries) {
  static const std::regex includeLine(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  std::vector<Violation> violations;
  for (const std::string& floorName : kFloors) {
    if (!fs::is_directory(root / floorName)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / floorName)) {
      if (!entry.is_regular_file() || !isSource(entry.path())) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      const std::string* library = libraryOf(file, libraries);
      if (!library) {
        violations.push_back({file, 0,
                              "no library builds " + fs::path(file).parent_path().generic_string() +
                                  " (give its folder a library target)"});
        continue;
      }
      const std::set<std::string> allowed = reachableFolders(*library, libraries);
      std::ifstream in(entry.path());
      std::string text;
      for (int number = 1; std::getline(in, text); ++number) {
        std::smatch match;
        if (!std::regex_search(text, match, includeLine)) continue;
        const std::string target = resolveInclude(root, file, match[1].str());
        if (target.empty()) continue;
        const int from = floorOf(file), to = floorOf(target);
        if (to > from) {
          violations.push_back(
              {file, number, "includes " + target + ": " + kFloors[from] + "/ may not include " + kFloors[to] + "/"});
          continue;
        }
        const std::string* targetLibrary = libraryOf(target, libraries);
        if (!targetLibrary) continue;  // reported where that file itself is scanned
        const std::string& targetFolder = libraries.at(*targetLibrary).folder;
        if (!allowed.count(targetFolder)) {
          violations.push_back({file, number,
                                "includes " + target + ": " + *library + " does not link " + *targetLibrary + " (" +
                                    targetFolder + ")"});
        }
      }
    }
  }
  std::sort(violations.begin(), violations.end(), [](const Violation& a, const Violation& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  return violations;
}

}  // namespace skivo::layers
