/*
 * Starts a program with pipes on its input and output, and feeds, reads, signals and reaps it.
 * Both read methods draw on buffered_, which readMore fills one chunk at a time, so text past the
 * current line is kept for the next call. status_ stays empty until wait has reaped the child, and
 * this tells the other methods whether the pid is still theirs to signal. Nothing is locked, so
 * calls that change an object must not overlap.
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
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace test {

LiveChild::LiveChild(const std::vector<std::string>& args, const std::filesystem::path& stderrFile,
                     const std::vector<std::string>& addEnv) {
  ::signal(SIGPIPE, SIG_IGN);  // a child that stops reading is seen as a failed send
  int inPipe[2], outPipe[2];
  // Close-on-exec keeps the parent's pipe ends out of the child. If it inherited the write end of
  // its own input, it would never see that input end. The copies made by dup2 below do not carry
  // the flag.
  if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  std::vector<std::string> argStore = args;
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The variables given replace inherited ones of the same name.
  std::vector<std::string> envStore = addEnv;
  for (char** e = environ; *e; ++e) {
    const std::string v(*e);
    bool replaced = false;
    // Compares up to and including the '=', so HOME=/a replaces HOME=/b but not HOMEPAGE=/c.
    // Entries must have the form NAME=value.
    for (const auto& a : addEnv) replaced = replaced || v.compare(0, a.find('=') + 1, a, 0, a.find('=') + 1) == 0;
    if (!replaced) envStore.push_back(v);
  }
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
  // The parent gives up the child's ends. While it held the output's write end, reading would
  // never reach the end.
  close(inPipe[0]);
  close(outPipe[1]);
  in_ = inPipe[1];
  out_ = outPipe[0];
  // A constructor that throws gets no destructor call, so the pipes are closed here. posix_spawn
  // returns its error code rather than setting errno.
  if (rc != 0) {
    close(in_);
    close(out_);
    throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
  }
}

LiveChild::~LiveChild() {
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
    // A pipe may take only part of the text, hence the loop. The write blocks while the pipe is
    // full, so a child that stops to have its output read can hold it up.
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

namespace {

// The processor time a process has used so far (its threads' too), in clock
// ticks; nullopt once it is gone or where /proc cannot tell.
std::optional<long long> cpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t nameEnd = stat.rfind(')');  // the name in brackets may hold spaces
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string field;
  long long user = 0, system = 0;
  // Counting starts at 3 because the pid and the name, fields 1 and 2, lie before the cut.
  for (int i = 3; i <= 15 && fields >> field; ++i) {  // utime and stime are fields 14 and 15
    if (i == 14) user = std::atoll(field.c_str());
    if (i == 15) system = std::atoll(field.c_str());
  }
  return user + system;
}

}  // namespace

bool LiveChild::readMore(int idleMs) {
  using Clock = std::chrono::steady_clock;
  // Both limits start afresh with each call, so a chunk that arrives renews them even if it
  // completes no line.
  const auto last = Clock::now() + std::chrono::milliseconds(kLongestMs);
  auto idleUntil = Clock::now() + std::chrono::milliseconds(idleMs);
  std::optional<long long> worked = cpuTicks(pid_);
  for (;;) {
    const auto now = Clock::now();
    if (now >= idleUntil || now >= last) return false;
    pollfd p{out_, POLLIN, 0};
    // Short waits let the processor time be sampled about four times a second while the child is
    // silent.
    int ready = ::poll(&p, 1, 250);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return false;
    if (ready == 0) {
      // Nothing written yet: still working counts as not idle.
      std::optional<long long> workedNow = cpuTicks(pid_);
      // Without two readings to compare, the deadline stays put and this is a plain timeout.
      if (workedNow && worked && *workedNow > *worked) idleUntil = Clock::now() + std::chrono::milliseconds(idleMs);
      worked = workedNow;
      continue;
    }
    char chunk[65536];
    ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // the output ended
    buffered_.append(chunk, size_t(n));
    return true;
  }
}

std::optional<std::string> LiveChild::readLine(int idleMs) {
  for (;;) {
    if (auto nl = buffered_.find('\n'); nl != std::string::npos) {
      std::string line = buffered_.substr(0, nl);
      buffered_.erase(0, nl + 1);
      return line;
    }
    // An unfinished last line is not returned here; it stays buffered for readToEnd.
    if (!readMore(idleMs)) return std::nullopt;
  }
}

std::string LiveChild::readToEnd(int idleMs) {
  while (readMore(idleMs)) {
  }
  return std::exchange(buffered_, {});
}

void LiveChild::signal(int sig) {
  // Once the child is reaped, the system may give its pid to another process.
  if (!status_) ::kill(pid_, sig);
}

int LiveChild::wait() {
  // A child can be reaped only once, so later calls return the kept result.
  if (status_) return *status_;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return *status_;
}

}  // namespace test
