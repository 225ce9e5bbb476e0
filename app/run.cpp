#include "app/run.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/boot.h"
#include "app/options.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "app/window.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace app {
namespace {

// Opens the script. A file is checked whole first (a line at a time), so that a
// typo at its end is reported before the game boots; standard input is read
// only as the game runs, since a pipe may be driving it. Prints the error and
// returns null on failure; for "-" the stream returned is in.
std::unique_ptr<std::istream> openScript(const std::string& source, std::istream& in, std::ostream& err) {
  struct Borrowed : std::istream {
    explicit Borrowed(std::istream& from) : std::istream(from.rdbuf()) {}
  };
  if (source == "-") return std::make_unique<Borrowed>(in);
  std::error_code ec;
  if (std::filesystem::is_directory(source, ec)) {
    err << "skivo: cannot read the script " << source << ": it is a directory\n";
    return nullptr;
  }
  auto file = std::make_unique<std::ifstream>(source, std::ios::binary);
  if (!*file) {
    err << "skivo: cannot read the script " << source << ": " << std::strerror(errno) << '\n';
    return nullptr;
  }
  if (!std::filesystem::is_regular_file(source, ec)) return file;  // a pipe by name: read as it comes
  script::Reader check(*file);
  for (auto next = check.next(); !std::holds_alternative<script::Reader::End>(next); next = check.next()) {
    if (auto* e = std::get_if<script::ParseError>(&next)) {
      err << "line " << e->line << ": " << eng::utf8::sanitize(e->message) << '\n';
      return nullptr;
    }
  }
  file->clear();
  file->seekg(0);
  return file;
}

int runHeadless(const Options& options, std::istream* script, std::ostream& out, std::ostream& err) {
  std::string why;
  auto session = Session::boot(options, BootConfig{}, &why);
  if (!session) {
    err << "skivo: " << why << '\n';
    return kExitFailure;
  }
  if (!script) {
    eng::log::info("runner: no --script given; the game booted and there is nothing to run");
    return kExitOk;
  }
  ScriptRunner runner(*script, session->world(), out);
  if (runner.runHeadless() == ScriptRunner::Status::Failed) {
    err << runner.error() << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

int runApp(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  CommandLine cl = parseCommandLine(args);
  switch (cl.action) {
    case CommandLine::Action::Help:
      out << usage();
      return kExitOk;
    case CommandLine::Action::Version:
      out << versionLine() << '\n';
      return kExitOk;
    case CommandLine::Action::Error:
      err << "skivo: " << cl.error << "\n\n" << usage();
      return kExitUsage;
    case CommandLine::Action::Run:
      break;
  }
  const Options& options = cl.options;
  std::unique_ptr<std::istream> script;
  if (options.script) {
    script = openScript(*options.script, in, err);
    if (!script) return kExitFailure;
  }
  if (options.headless) return runHeadless(options, script.get(), out, err);
  return runWindowed(options, script.get(), out, err);
}

}  // namespace app
