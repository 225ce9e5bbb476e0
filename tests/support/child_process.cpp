/*
 * Runs a program to its end with plain files as its three standard streams, so a child that prints
 * a lot cannot block on a full pipe and nobody has to read while it runs. runChild writes the
 * input file, builds the argument and environment arrays, spawns, waits, then slurps the output
 * files into the result that lines() splits.
 */
#include "child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

extern char** environ;

namespace test {

std::vector<std::string> ChildResult::lines() const {
  std::vector<std::string> v;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ChildResult runChild(const ChildRun& run, const std::filesystem::path& dir) {
  ChildResult r;
  // The temporary stream is closed at the end of this statement, so the text is flushed before the
  // child opens the file.
  std::ofstream(dir / "stdin") << run.stdinText;

  std::vector<std::string> args = run.args;
  std::vector<char*> argv;
  // argv points into args, so args must not grow or change before the spawn; env and envp below
  // are tied the same way.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    bool dropped = false;
    // Only a match at position 0 drops a variable: "DISPLAY=" drops DISPLAY=:0 but keeps
    // MY_DISPLAY=1.
    for (auto& prefix : run.dropEnv) dropped = dropped || v.rfind(prefix, 0) == 0;
    if (!dropped) env.emplace_back(v);
  }
  env.insert(env.end(), run.addEnv.begin(), run.addEnv.end());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, (dir / "stdin").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, (dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&fa, 2, (dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(rc);
    return r;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = slurp(dir / "stdout");
  r.err = slurp(dir / "stderr");
  return r;
}

}  // namespace test
