#pragma once
// Named calls: a function a component asks to run after a delay, once or again
// at an interval, until it is cancelled or its owner goes.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Component;

class TimedCalls {
 public:
  // interval < 0: a single call; 0: once per frame; > 0: every interval seconds.
  void schedule(Component* owner, const std::string& name, double due, double interval, std::function<void()> fn);
  // Every call of the owner, or only those so named.
  void cancel(const Component* owner, const std::string* name);
  bool has(const Component* owner, const std::string& name) const;
  size_t size() const { return calls_.size(); }
  void clear() { calls_.clear(); }

  // Runs the calls due by now, in due order (then in the order they were made).
  // Calls made during the pass wait for the next one.
  void runDue(double now);

 private:
  struct Call {
    Component* owner;
    std::string name;
    double due, interval;
    unsigned long long seq;
    std::function<void()> fn;
  };
  std::vector<Call> calls_;
  unsigned long long nextSeq_ = 1;
};

}  // namespace eng
