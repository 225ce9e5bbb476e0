/*
 * Checks that includes in a source tree follow the order of its floors and the links between its
 * libraries, and keeps drawings of that order in Markdown files up to date. readLibraries() turns
 * the list into the table the other entry points take. From it, reachableFolders() works out what
 * a library may include, and findViolations(), the cycle search and the drawings all rest on that
 * one answer. Problems are returned as Violation values with a path relative to the root and a
 * line counted from 1, or 0 when no single line is to blame.
 */
#include "layers.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace skivo::layers {
namespace fs = std::filesystem;

namespace {

// The floors, lowest first: a file may include its own floor and the ones below it.
const std::vector<std::string> kFloors = {"engine", "game", "content", "app"};

// Looks at the first path component alone: "game/road/road.h" gives 1, while "vector" and
// "../core/keys.h" give -1. A path without a slash is compared whole, as find() then returns npos.
int floorOf(const std::string& path) {
  const std::string top = path.substr(0, path.find('/'));
  const auto it = std::find(kFloors.begin(), kFloors.end(), top);
  return it == kFloors.end() ? -1 : static_cast<int>(it - kFloors.begin());
}

bool isSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// The slash after the prefix is what keeps engine/core from claiming engine/core2/a.h. The length
// test comes first so that the index is in range; a path equal to the folder is not inside it.
bool inFolder(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The library whose folder holds the file: the longest folder that is a prefix.
const std::string* libraryOf(const std::string& path, const Libraries& libraries) {
  // Points at a key of libraries, so it is valid only while that table is alive and unchanged.
  // Null means that no library holds the file.
  const std::string* best = nullptr;
  size_t bestLength = 0;
  for (const auto& [name, library] : libraries) {
    // A nested folder wins over the one around it: with libraries at game and game/road, the file
    // game/road/road.h goes to the second.
    if (!library.folder.empty() && inFolder(path, library.folder) && library.folder.size() > bestLength) {
      best = &name;
      bestLength = library.folder.size();
    }
  }
  return best;
}

// The folders a library may include: its own and those of every library it links,
// followed through libraries that only gather others (cycles are reported apart).
std::set<std::string> reachableFolders(const std::string& name, const Libraries& libraries) {
  std::set<std::string> seen, folders;
  std::vector<std::string> pending = {name};
  while (!pending.empty()) {
    const std::string next = pending.back();
    pending.pop_back();
    const auto it = libraries.find(next);
    // Marking a name as seen before its links are queued makes the walk end even when libraries
    // link each other. Names that are linked but not listed, such as outside libraries, are
    // dropped here.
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
  // A path that starts at a floor is accepted without looking for the file, so a forbidden include
  // is reported even if its target does not exist.
  if (floorOf(included) >= 0) return fs::path(included).lexically_normal().generic_string();
  // From engine/core/bad.h, "../../game/core/keys.h" becomes game/core/keys.h. Without this
  // normalising, the path would begin with engine and hide the climb.
  const fs::path beside = (fs::path(includer).parent_path() / included).lexically_normal();
  if (!fs::exists(root / beside)) return "";
  return beside.generic_string();
}

// Pairs of libraries with folders that reach each other through their links, each
// pair once (first < second).
std::set<std::pair<std::string, std::string>> linkCycles(const Libraries& libraries) {
  std::map<std::string, std::set<std::string>> reach;
  for (const auto& [name, library] : libraries)
    if (!library.folder.empty()) reach[name] = reachableFolders(name, libraries);
  std::set<std::pair<std::string, std::string>> cycles;
  // The test a < b leaves out a library paired with itself and keeps each pair in one order, which
  // findViolations() relies on when it looks a pair up.
  for (const auto& [a, fromA] : reach)
    for (const auto& [b, fromB] : reach)
      if (a < b && fromA.count(libraries.at(b).folder) && fromB.count(libraries.at(a).folder)) cycles.insert({a, b});
  return cycles;
}

}  // namespace

// Each line holds a name, a folder and then any number of links, parted by spaces. Lines that
// start with # or have fewer than two words are skipped. A name listed twice keeps the later
// folder and gathers the links of both lines.
Libraries readLibraries(std::istream& in) {
  Libraries libraries;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, folder;
    if (!(words >> name) || name[0] == '#' || !(words >> folder)) continue;
    Library& library = libraries[name];
    // A dash marks a library that only gathers others; its empty folder keeps it from owning
    // files, while its links are still followed.
    library.folder = folder == "-" ? "" : folder;
    for (std::string link; words >> link;) library.links.push_back(link);
  }
  return libraries;
}

std::vector<Violation> findViolations(const fs::path& root, const Libraries& libraries) {
  // Accepts quotes and angle brackets alike, so the bracket form is no way round the rules;
  // resolveInclude() sorts out the outside headers. Static, so the pattern is compiled once.
  static const std::regex includeLine(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  std::vector<Violation> violations;
  // Libraries that link each other: every include between them is reported, so that
  // the floors inside a floor go one way; a pair no include shows is reported alone.
  const auto cycles = linkCycles(libraries);
  std::set<std::pair<std::string, std::string>> cyclesShown;
  for (const std::string& floorName : kFloors) {
    if (!fs::is_directory(root / floorName)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / floorName)) {
      if (!entry.is_regular_file() || !isSource(entry.path())) continue;
      // Forward slashes on every platform, to match the folders in the list.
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
        // Tested before the links, and the line is then done with, so a climb gives one report
        // even if the library list allows it. Game including content compares 2 with 1. The lower
        // index is always valid because the file was found under a floor.
        if (to > from) {
          violations.push_back(
              {file, number, "includes " + target + ": " + kFloors[from] + "/ may not include " + kFloors[to] + "/"});
          continue;
        }
        const std::string* targetLibrary = libraryOf(target, libraries);
        if (!targetLibrary) continue;  // reported where that file itself is scanned
        const std::string& targetFolder = libraries.at(*targetLibrary).folder;
        // Compares folders rather than names, since that is what reachableFolders() collects. A
        // library's own folder is in the set, so includes within it pass.
        if (!allowed.count(targetFolder)) {
          violations.push_back({file, number,
                                "includes " + target + ": " + *library + " does not link " + *targetLibrary + " (" +
                                    targetFolder + ")"});
          continue;
        }
        // minmax() puts the two names in the order linkCycles() stored them, so the lookup works
        // whichever side includes the other.
        const auto pair = std::minmax(*library, *targetLibrary);
        if (*library != *targetLibrary && cycles.count(pair)) {
          cyclesShown.insert(pair);
          violations.push_back({file, number,
                                "includes " + target + ": " + *library + " and " + *targetLibrary +
                                    " link each other (a cycle; one of them must go below the other)"});
        }
      }
    }
  }
  for (const auto& pair : cycles) {
    if (cyclesShown.count(pair)) continue;
    violations.push_back(
        {libraries.at(pair.first).folder, 0,
         pair.first + " and " + pair.second + " link each other (a cycle; one of them must go below the other)"});
  }
  // Directory iteration has no set order; sorting makes the report the same from run to run.
  std::sort(violations.begin(), violations.end(), [](const Violation& a, const Violation& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  return violations;
}

namespace {

const std::string kPictureStart = "<!-- floors of ";
const std::string kPictureStartEnd = " (made by layer_check) -->";
const std::string kPictureEnd = "<!-- end of floors -->";

// The folder of each library under top/, by name, and the folders of top/ each reaches.
struct TopFolders {
  // The two maps have different keys: folder goes by library name, reach by folder path. A folder
  // that reaches no other under top has no entry in reach, so readers use find().
  std::map<std::string, std::string> folder;
  std::map<std::string, std::set<std::string>> reach;
};

TopFolders topFolders(const Libraries& libraries, const std::string& top) {
  TopFolders t;
  for (const auto& [name, library] : libraries)
    if (inFolder(library.folder, top)) t.folder[name] = library.folder;
  for (const auto& [name, folder] : t.folder) {
    // The folder itself is left out, or every floor number would depend on itself.
    for (const std::string& reached : reachableFolders(name, libraries))
      if (reached != folder && inFolder(reached, top)) t.reach[folder].insert(reached);
  }
  return t;
}

// 0 for a folder that reaches no other of its top, else one above the highest it reaches.
int floorNumber(const std::string& folder, const TopFolders& t, std::map<std::string, int>& memo,
                std::set<std::string>& open) {
  if (const auto it = memo.find(folder); it != memo.end()) return it->second;
  // open holds the folders on the current path of the recursion. Meeting one again counts as 0,
  // which ends the recursion, so the numbers inside a cycle depend on where the walk began.
  if (!open.insert(folder).second) return 0;  // a cycle, reported by findViolations
  int floor = 0;
  // With run reaching road and core, and road reaching core: core is 0, road is 1 + 0 = 1, and run
  // is 1 + max(1, 0) = 2.
  if (const auto it = t.reach.find(folder); it != t.reach.end())
    for (const std::string& below : it->second) floor = std::max(floor, 1 + floorNumber(below, t, memo, open));
  open.erase(folder);
  return memo[folder] = floor;
}

// Needs a folder that lies under top; the extra 1 drops the slash, so game/road under game gives
// road.
std::string shortName(const std::string& folder, const std::string& top) { return folder.substr(top.size() + 1); }

}  // namespace

std::string floorsPicture(const Libraries& libraries, const std::string& top) {
  const TopFolders t = topFolders(libraries, top);
  std::map<std::string, int> memo;
  std::set<std::string> open;
  std::map<int, std::vector<std::string>, std::greater<>> floors;
  // This pass also fills memo for every folder that can appear below, which the sort further down
  // reads.
  for (const auto& [name, folder] : t.folder) floors[floorNumber(folder, t, memo, open)].push_back(folder);
  size_t width = 0;
  for (const auto& [name, folder] : t.folder) width = std::max(width, shortName(folder, top).size());
  std::ostringstream out;
  out << top << "/, highest floor first; a folder includes only folders on floors below it:\n\n";
  for (auto& [floor, folders] : floors) {
    std::sort(folders.begin(), folders.end());
    out << "  " << floor << " ";
    for (const std::string& folder : folders) out << " " << shortName(folder, top);
    out << "\n";
  }
  out << "\nwhat each folder may include (its library links them, directly or through others):\n\n";
  for (const auto& [floor, folders] : floors) {
    for (const std::string& folder : folders) {
      const std::string name = shortName(folder, top);
      out << "  " << name << std::string(width - name.size(), ' ') << "  ->";
      std::vector<std::string> below;
      if (const auto it = t.reach.find(folder); it != t.reach.end()) below.assign(it->second.begin(), it->second.end());
      // Higher floors first, then by name, so the output depends on the list alone and can be
      // compared as text.
      std::sort(below.begin(), below.end(), [&](const std::string& a, const std::string& b) {
        return memo[a] != memo[b] ? memo[a] > memo[b] : a < b;
      });
      if (below.empty()) out << " (nothing of " << top << "/)";
      for (const std::string& b : below) out << " " << shortName(b, top);
      out << "\n";
    }
  }
  return out.str();
}

// Looks at the Markdown files directly in root and at each floor's own README.md, not deeper. With
// write set, a stale picture is replaced instead of reported.
std::vector<Violation> checkPictures(const fs::path& root, const Libraries& libraries, bool write) {
  std::vector<fs::path> documents;
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".md") documents.push_back(entry.path());
  for (const std::string& floorName : kFloors)
    if (fs::exists(root / floorName / "README.md")) documents.push_back(root / floorName / "README.md");
  std::sort(documents.begin(), documents.end());
  std::vector<Violation> violations;
  for (const fs::path& document : documents) {
    std::ifstream in(document);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<std::string> written;
    bool changed = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      written.push_back(lines[i]);
      const std::string& line = lines[i];
      // The length test must come before the subtraction, which would wrap round on a short line.
      // It also stops the two markers from sharing the space where they meet.
      if (line.rfind(kPictureStart, 0) != 0 || line.size() < kPictureStart.size() + kPictureStartEnd.size() ||
          line.compare(line.size() - kPictureStartEnd.size(), kPictureStartEnd.size(), kPictureStartEnd) != 0)
        continue;
      const std::string top = line.substr(kPictureStart.size(),
                                          line.size() - kPictureStart.size() - kPictureStartEnd.size());
      size_t end = i + 1;
      while (end < lines.size() && lines[end] != kPictureEnd) ++end;
      const std::string file = fs::relative(document, root).generic_string();
      // Without a closing marker there is no telling where the picture stops, so this is reported
      // in both modes and the lines that follow are copied unchanged.
      if (end == lines.size()) {
        violations.push_back({file, static_cast<int>(i + 1), "the picture of " + top + "/ has no " + kPictureEnd});
        continue;
      }
      std::string kept;
      for (size_t k = i + 1; k < end; ++k) kept += lines[k] + "\n";
      const std::string made = "```text\n" + floorsPicture(libraries, top) + "```\n";
      if (kept != made) {
        changed = true;
        if (!write)
          violations.push_back({file, static_cast<int>(i + 1),
                                "the picture of " + top +
                                    "/'s floors is not the build's: layer_check --write ROOT LIBRARIES redraws it"});
      }
      std::istringstream madeLines(made);
      for (std::string m; std::getline(madeLines, m);) written.push_back(m);
      i = end - 1;
    }
    // Files whose pictures are current are not touched. A rewritten file ends in a newline even if
    // it had none before.
    if (write && changed) {
      std::ofstream out(document);
      for (const std::string& line : written) out << line << "\n";
    }
  }
  return violations;
}

}  // namespace skivo::layers
