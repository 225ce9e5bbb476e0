#include "app/run.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/boot.h"
#include "app/options.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "app/window.h"
#include "engine/core/log.h"

namespace app {
namespace {

// Reads and checks the whole script before the game boots, so that a bad line
// is reported at once. Prints the error and returns nullopt on failure.
std::optional<script::Script> loadScript(const std::string& source, std::istream& in, std::ostream& err) {
  std::variant<script::Script, script::ParseError> parsed;
  if (source == "-") {
    parsed = script::parse(in);
  } else {
    std::error_code ec;
    if (std::filesystem::is_directory(source, ec)) {
      err << "skivo: cannot read the script " << source << ": it is a directory\n";
      return std::nullopt;
    }
    std::ifstream file(source, std::ios::binary);
    if (!file) {
      err << "skivo: cannot read the script " << source << ": " << std::strerror(errno) << '\n';
      return std::nullopt;
    }
    parsed = script::parse(file);
  }
  if (auto* e = std::get_if<script::ParseError>(&parsed)) {
    err << "line " << e->line << ": " << e->message << '\n';
    return std::nullopt;
  }
  return std::get<script::Script>(std::move(parsed));
}

int runHeadless(const Options& options, std::optional<script::Script> script, std::ostream& out, std::ostream& err) {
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
  ScriptRunner runner(std::move(*script), session->world(), out, session->headlessDevice());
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
  std::optional<script::Script> script;
  if (options.script) {
    script = loadScript(*options.script, in, err);
    if (!script) return kExitFailure;
  }
  if (options.headless) return runHeadless(options, std::move(script), out, err);
  return runWindowed(options, std::move(script), out, err);
}

}  // namespace app
