// Build tool: writes the game's manual page (section 6) from the very text
// `skivo --help` prints, so the two never disagree.
//   skivo_manpage OUT.6
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/options.h"

namespace {

// A line of the help as troff shows it verbatim: backslashes escaped, and a
// leading dot or quote kept from being read as a request.
std::string verbatim(const std::string& line) {
  std::string out;
  for (char c : line) out += c == '\\' ? std::string("\\e") : std::string(1, c);
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: skivo_manpage OUT.6\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << ".TH SKIVO 6 \"\" \"" << app::versionLine() << "\" \"Games\"\n"
      << ".SH NAME\nskivo \\- a casual driving game: steer a little car up a winding road\n"
      << ".SH DESCRIPTION\n"
      << "A small car drives itself up a road that lays itself ahead of it. Hold the left or the right\n"
      << "half of the window, or use the arrow keys or a gamepad's D-pad, to steer; collect coins and\n"
      << "keep clear of the borders, stones and road blocks. Every screen works with the keyboard or a\n"
      << "gamepad: the arrows, Tab or the D-pad move the focus, Enter, Space or A press, Escape or B go back.\n"
      << ".SH USAGE\n.nf\n";
  std::istringstream help(app::usage());
  for (std::string line; std::getline(help, line);) out << verbatim(line) << '\n';
  out << ".fi\n"
      << ".SH FILES\n.TP\n.I ~/.local/share/tevra/skivo/settings.db\nProgress: coins, best score, cars, switches, "
         "levels.\n"
      << ".TP\n.I ~/.local/share/tevra/skivo/window.json\nThe window's size, place and full screen.\n";
  if (!out.flush()) {
    std::cerr << "skivo_manpage: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
