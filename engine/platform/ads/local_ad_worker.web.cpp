#include <limits>

#include "engine/platform/ads/local_ad_worker.h"

namespace eng::ads {

// One thread: the steps run on the caller's thread as each command is made.
// Their reports wait in the main thread's queue all the same, and a tick
// settles what is due, so the events come on the frames the network's thread
// would give them.
struct LocalAdWorker::Carrier {
  Carrier(LocalAdWorkerConfig config, MainThreadQueue& events) : steps(config, events) {}
  LocalAdSteps steps;
  uint64_t ticks = 0;
  bool sentSinceTick = false;
  double knownEarliestDue = std::numeric_limits<double>::infinity();
};

LocalAdWorker::LocalAdWorker(LocalAdWorkerConfig config, MainThreadQueue& events)
    : carrier_(std::make_unique<Carrier>(config, events)) {}

LocalAdWorker::~LocalAdWorker() = default;

// By value, as the threaded worker takes it to move it into its queue.
void LocalAdWorker::send(Command c) {  // NOLINT(performance-unnecessary-value-param)
  carrier_->sentSinceTick = true;
  carrier_->steps.handle(c);
}

void LocalAdWorker::tick(double now) {
  Carrier& k = *carrier_;
  if (!k.sentSinceTick && now + LocalAdSteps::kDueTolerance < k.knownEarliestDue) return;
  ++k.ticks;
  Command c = LocalAdSteps::command(Type::Tick, {});
  c.at = now;
  k.steps.handle(c);
  k.knownEarliestDue = k.steps.earliestDue();
  k.sentSinceTick = false;
}

std::thread::id LocalAdWorker::threadId() const { return std::this_thread::get_id(); }
uint64_t LocalAdWorker::handshakes() const { return carrier_->ticks; }

}  // namespace eng::ads
