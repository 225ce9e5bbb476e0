#pragma once
// A built program running as a child process that a test talks to while it
// runs: lines go to its standard input as the test chooses, its output lines
// are read as they come, and it can be signalled (killed) at any moment. Its
// standard error goes to a file. No shell: the arguments go straight to it.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test {

class LiveChild {
 public:
  // How long a read waits while the child does nothing at all: it has used no
  // processor time and written nothing. A child that works, however slowly (a
  // sanitizer build on a loaded machine), is waited for as long as it works,
  // up to kLongestMs in all.
  static constexpr int kPatienceMs = 60 * 1000;
  static constexpr int kLongestMs = 30 * 60 * 1000;

  // Starts args[0] with args. Throws std::runtime_error when it cannot start.
  LiveChild(const std::vector<std::string>& args, const std::filesystem::path& stderrFile,
            const std::vector<std::string>& addEnv = {});
  // Kills a child still running and waits for it.
  ~LiveChild();
  LiveChild(const LiveChild&) = delete;
  LiveChild& operator=(const LiveChild&) = delete;

  // Writes text to the child's input; false once the child no longer reads it.
  bool send(const std::string& text);
  void closeInput();
  // The next line of output (without its newline); nullopt at the end of the
  // output, or when the child sits idle for idleMs without writing one.
  std::optional<std::string> readLine(int idleMs = kPatienceMs);
  // All the rest of the output, up to its end (or an idle spell of idleMs).
  std::string readToEnd(int idleMs = kPatienceMs);
  void signal(int sig);
  // Waits for the child to end: its exit status, or 128 + the signal that ended it.
  int wait();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  // Reads what the child writes into buffered_, waiting while it works; false
  // at the end of the output or after an idle spell of idleMs.
  bool readMore(int idleMs);
  std::string buffered_;
  std::optional<int> status_;
};

}  // namespace test
