/*
 * Keeps a child process running with pipes on its input and output, so a test can talk to it line
 * by line and signal it at a chosen moment. send() writes to the input pipe, and readLine()
 * collects output in buffered_ and cuts lines from it. status_ stays empty until wait() has reaped
 * the child; signal(), wait() and the destructor all consult it to know whether pid_ is still
 * theirs.
 */
#include "live_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace test {

LiveChild::LiveChild(const std::vector<std::string>& args, const std::filesystem::path& stderrFile,
                     const std::vector<std::string>& addEnv) {
  ::signal(SIGPIPE, SIG_IGN);  // a child that stops reading is seen as a failed send
  int inPipe[2], outPipe[2];
  // O_CLOEXEC closes the pipe ends in the child, except the copies dup2 puts on 0 and 1. A
  // leftover write end of its own input would keep the child from ever seeing that input end.
  if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  std::vector<std::string> argStore = args;
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
  envStore.insert(envStore.end(), addEnv.begin(), addEnv.end());
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, inPipe[0], 0);
  posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
  posix_spawn_file_actions_addopen(&fa, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  // The parent gives up the child's ends; holding the write end of the output would hide its end
  // from readLine().
  close(inPipe[0]);
  close(outPipe[1]);
  in_ = inPipe[1];
  out_ = outPipe[0];
  if (rc != 0) {
    // A constructor that throws gets no destructor call, so both ends are closed by hand.
    close(in_);
    close(out_);
    throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
  }
}

LiveChild::~LiveChild() {
  // Killing first keeps the wait from hanging on a child that would run on.
  if (!status_) {
    ::kill(pid_, SIGKILL);
    wait();
  }
  closeInput();
  if (out_ >= 0) close(out_);
}

bool LiveChild::send(const std::string& text) {
  size_t done = 0;
  while (in_ >= 0 && done < text.size()) {
    // A write may take only part of the text, so the loop goes on from done.
    ssize_t n = ::write(in_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return in_ >= 0;
}

void LiveChild::closeInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

std::optional<std::string> LiveChild::readLine(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The buffer is searched before the clock, so a line already received is returned even with a
    // timeout of 0. One read of "a\nb\nc" serves two calls; "c" stays buffered until its newline
    // comes.
    if (auto nl = buffered_.find('\n'); nl != std::string::npos) {
      std::string line = buffered_.substr(0, nl);
      buffered_.erase(0, nl + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    int ready = ::poll(&p, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char chunk[65536];
    ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;  // the output ended
    buffered_.append(chunk, size_t(n));
  }
}

void LiveChild::signal(int sig) {
  // Once reaped, the pid may belong to another process.
  if (!status_) ::kill(pid_, sig);
}

int LiveChild::wait() {
  // A child can be reaped only once, so later calls return the kept status.
  if (status_) return *status_;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return *status_;
}

}  // namespace test
