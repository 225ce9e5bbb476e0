#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>

#include "engine/platform/ads/local_ad_worker.h"

namespace eng::ads {

// The network's own thread: it takes the commands in order and runs the steps.
struct LocalAdWorker::Carrier {
  Carrier(LocalAdWorkerConfig config, MainThreadQueue& events) : steps(config, events), thread([this] { run(); }) {}

  void run() {
    for (;;) {
      Command c;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return !commands.empty(); });
        c = std::move(commands.front());
        commands.pop_front();
      }
      if (c.type == Type::Stop) return;
      steps.handle(c);
      if (c.type == Type::Tick) {
        double next = steps.earliestDue();
        {
          std::lock_guard lock(mutex);
          earliestDue = next;
          ticksDone = c.tick;
        }
        done.notify_all();
      }
    }
  }

  std::mutex mutex;
  std::condition_variable wake, done;
  std::deque<Command> commands;
  uint64_t ticksSent = 0, ticksDone = 0;
  // Under the mutex: the earliest due time of what the thread holds, as of its last tick.
  double earliestDue = std::numeric_limits<double>::infinity();

  // Main thread only: whether a command went out since the last catch-up, and
  // the thread's earliest due time as that catch-up left it (nothing but a
  // command changes what the thread holds, so it stays true until one does).
  bool sentSinceTick = false;
  double knownEarliestDue = std::numeric_limits<double>::infinity();

  LocalAdSteps steps;  // owned by the thread
  std::thread thread;  // last: it starts once the rest is ready
};

LocalAdWorker::LocalAdWorker(LocalAdWorkerConfig config, MainThreadQueue& events)
    : carrier_(std::make_unique<Carrier>(config, events)) {}

LocalAdWorker::~LocalAdWorker() {
  send(LocalAdSteps::command(Type::Stop, {}));
  carrier_->thread.join();
}

void LocalAdWorker::send(Command c) {
  carrier_->sentSinceTick = true;
  {
    std::lock_guard lock(carrier_->mutex);
    carrier_->commands.push_back(std::move(c));
  }
  carrier_->wake.notify_one();
}

void LocalAdWorker::tick(double now) {
  Carrier& k = *carrier_;
  // The thread would find nothing to do: no command since it last caught up,
  // and its next answer or countdown is still ahead (the test the steps make).
  if (!k.sentSinceTick && now + LocalAdSteps::kDueTolerance < k.knownEarliestDue) return;
  std::unique_lock lock(k.mutex);
  Command c = LocalAdSteps::command(Type::Tick, {});
  c.at = now;
  c.tick = ++k.ticksSent;
  uint64_t mine = c.tick;
  k.commands.push_back(std::move(c));
  k.wake.notify_one();
  k.done.wait(lock, [&] { return k.ticksDone >= mine; });
  k.knownEarliestDue = k.earliestDue;
  k.sentSinceTick = false;
}

std::thread::id LocalAdWorker::threadId() const { return carrier_->thread.get_id(); }
uint64_t LocalAdWorker::handshakes() const { return carrier_->ticksSent; }

}  // namespace eng::ads
