#include "app/boot.h"

#include <mutex>
#include <random>

#include "app/data_dir.h"
#include "app/screenshot.h"
#include "content/canvas_size.h"
#include "content/house_ads.h"
#include "content/more_games_panel.h"
#include "content/register.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/core/date.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/ads/ads_event_pump.h"
#include "engine/platform/ads/local_ad_network.h"
#include "engine/platform/data_path.h"
#include "engine/platform/http_client.h"
#include "engine/platform/settings.h"
#include "engine/platform/settings_saver.h"
#include "engine/render/frame_picture.h"
#include "engine/render/null_backend.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"

namespace app {

void registerContentOnce() {
  static std::once_flag once;
  std::call_once(once, [] { content::registerContent(); });
}

OpenedStore openStore(const Options& options) {
  OpenedStore store;
  if (options.dataDir) {
    if (!ensureDataDir(*options.dataDir, &store.error)) {
      store.ok = false;
      return store;
    }
    store.dataDir = *options.dataDir;
  } else {
    std::string why;
    if (auto dir = defaultDataDir(&why); dir && ensureDataDir(*dir, &why))
      store.dataDir = *dir;
    else
      eng::log::warn("boot: ", why, "; settings are kept in memory and will not be saved");
  }
  if (store.dataDir)
    eng::Settings::open(*store.dataDir, options.headless || options.script ? eng::Settings::kFixedFrameWrites
                                                                           : eng::Settings::kRealTimeWrites);
  else
    eng::Settings::openInMemory();
  return store;
}

std::unique_ptr<Session> Session::boot(const Options& options, BootConfig config, std::string* error) {
  eng::Resources::get().logRoots();  // where the art and sounds come from: an installed game's own, or the build's
  std::unique_ptr<Session> s(new Session());
  s->options_ = options;

  // Data directory and settings first: content and the first scene read them.
  OpenedStore store = config.store.valid() ? config.store.get() : openStore(options);
  if (!store.ok) {
    if (error) *error = store.error;
    return nullptr;
  }
  s->dataDir_ = store.dataDir;
  eng::setPersistentDataPath(s->dataDir_);  // downloaded icons are cached beside the settings

  eng::Random::setRunSeed(options.seed);
  eng::date::setTodayOverride(options.today);

  eng::Device& device = config.device ? eng::Device::install(std::move(config.device))
                                      : eng::Device::install<eng::HeadlessDevice>();
  device.setNetworkReachable(!options.offline);

  registerContentOnce();
  content::setPromoServiceUrl(options.promoUrl);

  // The local ad network (`--ads`); its fill draws follow the run seed.
  eng::ads::LocalAdConfig ads{options.ads.enabled,
                              options.ads.fill,
                              options.ads.latency,
                              options.ads.reward,
                              options.seed ? *options.seed : std::random_device{}(),
                              {}};
  eng::ads::AdsSdk::install(std::make_unique<eng::ads::LocalAdNetwork>(ads, content::makeHouseAdPresenter()));

  s->world_ = std::make_unique<eng::World>();
  eng::World& world = *s->world_;
  // Systems in a fixed order, so that every run steps them the same way.
  world.system<eng::PhysicsSystem>();
  auto& render = world.addSystem<eng::RenderSystem>(content::values::kCanvasSize);
  render.setBackend(config.render ? config.render : std::make_shared<eng::NullRenderBackend>());
  render.drawEachFrame = config.render != nullptr;  // headless frames draw only for a screenshot
  eng::setFramePictureWriter(saveCanvasPicture);    // the game's own pictures: the canvas at its size
  world.system<eng::ui::EventSystem>();
  world.system<eng::AudioSystem>().setBackend(config.audio ? config.audio : std::make_shared<eng::NullAudioBackend>());
  world.system<eng::ads::AdsEventPump>();
  // Headless frames take no real time: while a web request runs, each waits
  // for the network up to its own 1/60 s.
  if (!config.render) world.system<eng::HttpClient>().waitPerPoll = eng::World::kHeadlessStep;
  world.system<eng::SettingsSaver>();

  if (config.beforeScene) config.beforeScene(world);
  world.loadSceneNow(config.scene);
  return s;
}

Session::~Session() {
  world_.reset();
  eng::ads::AdsSdk::install(nullptr);
  eng::Settings::close();
  eng::setPersistentDataPath(std::nullopt);
  eng::Device::install(nullptr);
}

}  // namespace app
