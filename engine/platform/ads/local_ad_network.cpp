#include "engine/platform/ads/local_ad_network.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/ads/local_ad_worker.h"

namespace eng::ads {

// What the network's ads share: the worker, the presenter and the clock. Ads
// keep it alive, so an ad outliving its network is harmless (it stays idle).
struct LocalAdNetwork::Core {
  LocalAdConfig config;
  std::shared_ptr<AdPresenter> presenter;
  std::unique_ptr<LocalAdWorker> worker;
  std::string appId;
  // The full-screen ad on the screen and who showed it.
  std::optional<FullScreenAd> fullScreen;
  const void* fullScreenOwner = nullptr;
  bool bannerShown = false;

  double now() const { return config.clock(); }

  // Why a request failed, for the log. Without a network every request fails:
  // initialize() said so once, and the failures themselves are only debug lines.
  void logFailure(const char* what, const std::string& why) const {
    if (config.enabled)
      log::info("ads: ", what, " failed to load: ", why);
    else
      log::debug("ads: ", what, " failed to load: ", why);
  }

  // Commands for the worker; none once the network is gone.
  void load(LocalAdWorker::Target ad, const std::string& unitId) {
    if (worker) worker->load(std::move(ad), unitId, now());
  }
  void show(LocalAdWorker::Target ad, bool rewardedVideo, double at) {
    if (worker) worker->show(std::move(ad), rewardedVideo, at);
  }
  void close(LocalAdWorker::Target ad) {
    if (worker) worker->close(std::move(ad));
  }
  void clickThrough(LocalAdWorker::Target ad) {
    if (worker) worker->clickThrough(std::move(ad));
  }
  void forget(LocalAdWorker::Target ad) {
    if (worker) worker->forget(std::move(ad));
  }

  void present(const void* owner, const FullScreenAd& ad) {
    fullScreen = ad;
    fullScreenOwner = owner;
    if (presenter) presenter->showFullScreen(ad);
  }
  void dismiss(const void* owner) {
    if (fullScreenOwner != owner) return;
    fullScreen.reset();
    fullScreenOwner = nullptr;
    if (presenter) presenter->hideFullScreen();
  }
  void setBanner(bool shown) {
    if (shown == bannerShown) return;
    bannerShown = shown;
    if (!presenter) return;
    if (shown)
      presenter->showBanner([] { log::info("ads: banner followed"); });
    else
      presenter->hideBanner();
  }
};

namespace {

using Core = LocalAdNetwork::Core;

enum class State { Idle, Loading, Loaded, Showing };

// Requests and state shared by the two full-screen kinds. Main thread only.
class FullScreenState {
 public:
  State state = State::Idle;
  bool destroyed = false;

  // True when a request should go out.
  bool beginLoad(const char* what) {
    if (destroyed) return false;
    if (state != State::Idle) {
      log::debug("ads: ", what, " load ignored, one is already ", state == State::Loading ? "loading" : "there");
      return false;
    }
    state = State::Loading;
    return true;
  }
};

// What the two full-screen kinds share: the request state, and the overlay a
// show puts up. Main thread only.
template <class Self>
class LocalFullScreen : public LocalAdTarget, public std::enable_shared_from_this<Self> {
 protected:
  explicit LocalFullScreen(std::shared_ptr<Core> core) : core_(std::move(core)) {}

  // Puts the loaded ad on the screen and starts its run on the worker. The
  // overlay's controls hold the ad weakly: once it is gone they do nothing.
  void present(FullScreenAd::Kind kind, double rewardSeconds) {
    s_.state = State::Showing;
    std::weak_ptr<Self> self = this->weak_from_this();
    FullScreenAd ad;
    ad.kind = kind;
    ad.rewardSeconds = rewardSeconds;
    ad.shownAt = core_->now();
    ad.now = core_->config.clock;
    ad.close = [self] {
      if (auto a = self.lock()) a->playerClosed();
    };
    ad.clickThrough = [self] {
      if (auto a = self.lock(); a && a->s_.state == State::Showing) a->core_->clickThrough(self);
    };
    core_->present(this, ad);
    core_->show(self, kind == FullScreenAd::Kind::RewardedVideo, ad.shownAt);
  }
  void dismiss() { core_->dismiss(this); }

  std::shared_ptr<Core> core_;
  FullScreenState s_;

 private:
  void playerClosed() {
    if (s_.destroyed || s_.state != State::Showing) return;
    s_.state = State::Idle;
    dismiss();
    core_->close(this->weak_from_this());
  }
};

class LocalInterstitial final : public InterstitialAd, public LocalFullScreen<LocalInterstitial> {
 public:
  LocalInterstitial(std::shared_ptr<Core> core, std::string unitId)
      : LocalFullScreen(std::move(core)), unitId_(std::move(unitId)) {}

  bool isLoaded() const override { return s_.state == State::Loaded; }
  void loadAd(const AdRequest&) override {
    if (s_.beginLoad("interstitial")) core_->load(weak_from_this(), unitId_);
  }
  void show() override {
    if (s_.destroyed || s_.state != State::Loaded) {
      log::warn("ads: interstitial show ignored: none is loaded");
      return;
    }
    present(FullScreenAd::Kind::Interstitial, 0);
  }
  void destroy() override {
    if (s_.destroyed) return;
    s_.destroyed = true;
    dismiss();
    s_.state = State::Idle;
    core_->forget(weak_from_this());
  }

  void filled() override {
    if (s_.destroyed || s_.state != State::Loading) return;
    s_.state = State::Loaded;
    onAdLoaded.raise();
  }
  void failed(const std::string& why) override {
    if (s_.destroyed || s_.state != State::Loading) return;
    s_.state = State::Idle;
    core_->logFailure("interstitial", why);
    onAdFailedToLoad.raise(why);
  }
  void opened() override {
    if (!s_.destroyed) onAdOpening.raise();
  }
  void rewarded() override {}
  void finished() override {}
  void closed() override {
    if (!s_.destroyed) onAdClosed.raise();
  }
  void left() override {
    if (!s_.destroyed) onAdLeavingApplication.raise();
  }

 private:
  std::string unitId_;
};

// The one rewarded video of the network: never destroyed.
class LocalRewardedVideo final : public RewardBasedVideoAd, public LocalFullScreen<LocalRewardedVideo> {
 public:
  explicit LocalRewardedVideo(std::shared_ptr<Core> core) : LocalFullScreen(std::move(core)) {}

  bool isLoaded() const override { return s_.state == State::Loaded; }
  void loadAd(const AdRequest&, const std::string& unitId) override {
    if (s_.beginLoad("rewarded video")) core_->load(weak_from_this(), unitId);
  }
  void show() override {
    if (s_.state != State::Loaded) {
      log::warn("ads: rewarded video show ignored: none is loaded");
      return;
    }
    present(FullScreenAd::Kind::RewardedVideo, core_->config.reward);
  }

  void filled() override {
    if (s_.state != State::Loading) return;
    s_.state = State::Loaded;
    onAdLoaded.raise();
  }
  void failed(const std::string& why) override {
    if (s_.state != State::Loading) return;
    s_.state = State::Idle;
    core_->logFailure("rewarded video", why);
    onAdFailedToLoad.raise(why);
  }
  void opened() override {
    onAdOpening.raise();
    onAdStarted.raise();
  }
  void rewarded() override { onAdRewarded.raise(Reward{"Reward", 1}); }
  void finished() override {
    // The video played out and closes by itself.
    if (s_.state != State::Showing) return;
    s_.state = State::Idle;
    dismiss();
    onAdClosed.raise();
  }
  void closed() override { onAdClosed.raise(); }
  void left() override { onAdLeavingApplication.raise(); }
};

class LocalBanner final : public BannerView, public LocalAdTarget, public std::enable_shared_from_this<LocalBanner> {
 public:
  LocalBanner(std::shared_ptr<Core> core, std::string unitId) : core_(std::move(core)), unitId_(std::move(unitId)) {}

  void loadAd(const AdRequest&) override {
    if (destroyed_ || loading_) return;
    loading_ = true;
    core_->load(weak_from_this(), unitId_);
  }
  void show() override {
    if (destroyed_) return;
    hidden_ = false;
    if (loaded_) core_->setBanner(true);
  }
  void hide() override {
    if (destroyed_) return;
    hidden_ = true;
    core_->setBanner(false);
  }
  void destroy() override {
    if (destroyed_) return;
    destroyed_ = true;
    if (loaded_) core_->setBanner(false);
    core_->forget(weak_from_this());
  }

  void filled() override {
    if (destroyed_) return;
    loading_ = false;
    loaded_ = true;
    if (!hidden_) core_->setBanner(true);  // a loaded banner shows without a further call
  }
  void failed(const std::string& why) override {
    loading_ = false;
    core_->logFailure("banner", why);
  }
  void opened() override {}
  void rewarded() override {}
  void finished() override {}
  void closed() override {}
  void left() override {}

 private:
  std::shared_ptr<Core> core_;
  std::string unitId_;
  bool loading_ = false, loaded_ = false, hidden_ = false, destroyed_ = false;
};

double currentWorldTime() {
  auto* w = World::current();
  return w ? w->clock.unscaledTime : 0.0;
}

}  // namespace

LocalAdNetwork::LocalAdNetwork(LocalAdConfig config, std::shared_ptr<AdPresenter> presenter)
    : core_(std::make_shared<Core>()) {
  if (!config.clock) config.clock = currentWorldTime;
  core_->config = config;
  core_->presenter = std::move(presenter);
  LocalAdWorkerConfig wc{config.enabled, config.fill, config.latency, config.reward, config.seed};
  core_->worker = std::make_unique<LocalAdWorker>(wc, events());
  video_ = std::make_shared<LocalRewardedVideo>(core_);
}

LocalAdNetwork::~LocalAdNetwork() {
  // Ads that outlive the network keep its core; they go idle once the worker is gone.
  core_->worker.reset();
}

void LocalAdNetwork::initialize(const std::string& appId) {
  if (!core_->config.enabled)
    log::info("ads: off (no ad network): no banner, interstitial or rewarded video will load");
  else if (appId.empty())
    log::warn("ads: initialised without an application id");
  core_->appId = appId;
}

std::shared_ptr<BannerView> LocalAdNetwork::createBanner(const std::string& unitId, AdSize, AdPosition) {
  return std::make_shared<LocalBanner>(core_, unitId);
}

std::shared_ptr<InterstitialAd> LocalAdNetwork::createInterstitial(const std::string& unitId) {
  return std::make_shared<LocalInterstitial>(core_, unitId);
}

std::shared_ptr<RewardBasedVideoAd> LocalAdNetwork::rewardBasedVideo() { return video_; }

void LocalAdNetwork::dispatchEvents() {
  core_->worker->tick(core_->now());
  AdsSdk::dispatchEvents();
}

bool LocalAdNetwork::takeBackKey() {
  if (!core_->fullScreen) return false;
  // A copy: closing dismisses the ad, and the record with it.
  if (auto close = core_->fullScreen->close) close();
  return true;
}

const LocalAdConfig& LocalAdNetwork::config() const { return core_->config; }
const std::string& LocalAdNetwork::appId() const { return core_->appId; }
std::thread::id LocalAdNetwork::reportingThread() const { return core_->worker->threadId(); }
std::optional<FullScreenAd> LocalAdNetwork::fullScreenAd() const { return core_->fullScreen; }
bool LocalAdNetwork::bannerShown() const { return core_->bannerShown; }

}  // namespace eng::ads
