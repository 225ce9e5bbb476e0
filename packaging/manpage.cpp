// Build tool: writes the game's manual page (section 6) from the very text
// `skivo --help` prints, so the two never disagree. The help's option and
// command tables become OPTIONS and HEADLESS RUNNER entries, one a flag.
//   skivo_manpage OUT.6
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

// Text as troff shows it: backslashes and hyphens escaped, and a leading dot or
// quote kept from being read as a request.
std::string roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// One row of a help table: "  --seed N              seed the random source".
struct Entry {
  std::string term;
  std::string text;
};

// The help's paragraphs: runs of lines between blank lines.
std::vector<std::vector<std::string>> paragraphs(const std::string& help) {
  std::vector<std::vector<std::string>> out(1);
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);) {
    if (trimmed(line).empty()) {
      if (!out.back().empty()) out.emplace_back();
    } else {
      out.back().push_back(line);
    }
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

// A table's rows: a row starts where a line has text at column 2; the term runs
// to the first double space, and lines indented further continue the text.
std::vector<Entry> entries(const std::vector<std::string>& lines) {
  std::vector<Entry> out;
  for (const std::string& line : lines) {
    if (line.size() > 2 && line[2] != ' ') {
      const auto gap = line.find("  ", 2);
      out.push_back({trimmed(line.substr(0, gap)), gap == std::string::npos ? "" : trimmed(line.substr(gap))});
    } else if (!out.empty()) {
      out.back().text.append(" ").append(trimmed(line));
    }
  }
  return out;
}

bool isTable(const std::vector<std::string>& lines) { return !lines.empty() && lines[0].rfind("  ", 0) == 0; }

void writeEntries(std::ostream& out, const std::vector<Entry>& rows) {
  for (const Entry& e : rows) out << ".TP\n.B " << roff(e.term) << '\n' << roff(e.text) << '\n';
}

void writeText(std::ostream& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out << roff(trimmed(line)) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: skivo_manpage OUT.6\n";
    return 2;
  }
  // usage: skivo [options] / how to play (DESCRIPTION says it) / options / "Script commands..." + table / exit status
  const auto parts = paragraphs(app::usage());
  std::vector<std::string> exitStatus;
  std::vector<Entry> options, commands;
  bool inCommands = false;
  for (size_t i = 1; i < parts.size(); ++i) {
    const auto& p = parts[i];
    if (isTable(p)) {
      auto rows = entries(p);
      (inCommands ? commands : options).insert((inCommands ? commands : options).end(), rows.begin(), rows.end());
    } else if (p[0].rfind("Script commands", 0) == 0) {
      inCommands = true;
      if (p.size() > 1) {
        auto rows = entries({p.begin() + 1, p.end()});
        commands.insert(commands.end(), rows.begin(), rows.end());
      }
    } else if (p[0].rfind("Exit status", 0) == 0) {
      exitStatus = p;
    }
  }
  if (options.empty() || commands.empty()) {
    std::cerr << "skivo_manpage: the help text has no option or command table\n";
    return 1;
  }

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << ".TH SKIVO 6 \"\" \"" << app::versionLine() << "\" \"Games\"\n"
      << ".SH NAME\nskivo \\- a casual driving game: steer a little car up a winding road\n"
      << ".SH SYNOPSIS\n.B skivo\n[\\fIoptions\\fR]\n.br\n.B skivo \\-\\-headless\n"
      << "[\\fB\\-\\-data\\-dir\\fR \\fIDIR\\fR] [\\fB\\-\\-seed\\fR \\fIN\\fR] "
         "[\\fB\\-\\-script\\fR \\fIFILE\\fR|\\fB\\-\\fR] [\\fIoptions\\fR]\n"
      << ".SH DESCRIPTION\n"
      << "A small car drives itself up a road that lays itself ahead of it. Hold the left or the right\n"
      << "half of the window, or use the arrow keys or a gamepad's D\\-pad, to steer; collect coins and\n"
      << "keep clear of the borders, stones and road blocks. Play the endless run for a best score, or\n"
      << "the numbered levels; spend coins on cars in the store and spin the daily wheel once a day.\n"
      << ".PP\n"
      << "Every screen works with the keyboard or a gamepad: the arrows, Tab (Shift+Tab back) or the\n"
      << "D\\-pad move the focus, Enter, Space or A press, Escape or B go back. The window can be\n"
      << "dragged to any size; F11 toggles full screen.\n";
  out << ".SH OPTIONS\n";
  writeEntries(out, options);
  out << ".SH HEADLESS RUNNER\n"
      << "With \\fB\\-\\-script\\fR the game reads commands, one a line (\\fB#\\fR starts a comment),\n"
      << "as it runs; with \\fB\\-\\-headless\\fR it draws nothing and plays no sound, and each frame is\n"
      << "exactly 1/60 s. The same seed and script give the same run. The commands:\n";
  writeEntries(out, commands);
  out << ".SH FILES\n"
      << ".TP\n.I ~/.local/share/tevra/skivo/settings.db\n"
      << "Progress: coins, best score, cars, switches, levels (or \\fIDIR\\fR/settings.db with \\fB\\-\\-data\\-dir\\fR).\n"
      << ".TP\n.I ~/.local/share/tevra/skivo/window.json\nThe window's size, place and full screen.\n"
      << ".TP\n.I ~/.local/share/tevra/skivo/DuZevoz/\nIcons of the more\\-games panel, kept for the next visit.\n"
      << ".TP\n.I $XDG_PICTURES_DIR\\fR (as \\fI~/.config/user\\-dirs.dirs\\fR says; else \\fI~/Pictures\\fR)\n"
      << "Pictures of a result that Share saves; a picture already there is never replaced.\n"
      << ".SH EXIT STATUS\n";
  writeText(out, exitStatus.empty() ? std::vector<std::string>{"0 when done."} : exitStatus);
  if (!out.flush()) {
    std::cerr << "skivo_manpage: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
