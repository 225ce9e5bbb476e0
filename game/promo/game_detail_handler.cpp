/*
 * Fills one list entry from the MoreGames panel's parallel lists and fetches its icon. onStart and
 * ComeNear may come in either order: whichever is second starts the download, so a filled entry
 * starts it once. The answer goes to iconArrived, which shows the icon or plans another try.
 */
#include "game/promo/game_detail_handler.h"

#include <algorithm>
#include <charconv>

#include "engine/platform/device.h"
#include "engine/platform/image_downloader.h"
#include "game/promo/more_games.h"
#include "game/ui/store_link.h"

namespace game {

// The whole name must be a number: "7" gives 7, while "7a", an empty name or one too large for an
// int gives -1. A name such as "-3" parses as -3, so callers test for any negative value.
int GameDetailHandler::index() const {
  const std::string& n = object().name;
  int i = -1;
  auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), i);
  return ec == std::errc() && end == n.data() + n.size() ? i : -1;
}

void GameDetailHandler::onStart() {
  auto& o = object();
  if (auto* c = o.child(0)) gameIcon = eng::Ref<eng::ui::RawImage>(c->get<eng::ui::RawImage>());
  if (auto* c = o.child(1)) gameName = eng::Ref<eng::ui::Text>(c->get<eng::ui::Text>());
  if (auto* c = o.child(2)) gameDescription = eng::Ref<eng::ui::Text>(c->get<eng::ui::Text>());
  gameInstallBtn = eng::Ref<eng::ui::Button>(o.get<eng::ui::Button>());

  MoreGames* panel = MoreGames::inst.get();
  int i = index();
  // Only gameName's size is checked, yet the same index reads gameDescription, gameLink and
  // iconImageLink, so those lists must be at least as long.
  if (!panel || i < 0 || static_cast<size_t>(i) >= panel->gameName.size()) {
    eng::log::warn("more games: entry \"", o.name, "\" has no game to show");
    return;
  }
  auto at = static_cast<size_t>(i);
  if (auto* t = gameName.get()) t->text = panel->gameName[at];
  if (auto* t = gameDescription.get()) t->text = panel->gameDescription[at];
  gameLink = panel->gameLink[at];
  iconPath_ = panel->iconImageLink[at];
  filled_ = true;
  if (auto* b = gameInstallBtn.get()) b->onClick = [this] { eng::Device::get().openUrl(storeDetailsUrl(gameLink)); };
  if (iconAsked_) LoadIconImage(iconPath_, i, true, true);  // it was near before its first run
}

void GameDetailHandler::ComeNear() {
  if (iconAsked_) return;
  iconAsked_ = true;
  if (filled_) LoadIconImage(iconPath_, index(), true, true);
}

void GameDetailHandler::LoadIconImage(const std::string& iconUrl, int no, bool m_UseCache, bool m_Replace) {
  MoreGames* panel = MoreGames::inst.get();
  if (!panel) return;
  m_ImageUrl = panel->url + iconUrl;
  m_FileName = std::to_string(no);
  // m_UseCache wins over m_Replace, so the calls here, which pass true for both, use the cached
  // mode.
  auto mode = m_UseCache  ? eng::ImageCacheMode::UseCached
              : m_Replace ? eng::ImageCacheMode::ReplaceCached
                          : eng::ImageCacheMode::NoCache;
  auto loader = eng::ImageDownloader::create(world().system<eng::HttpClient>());
  // The answer may come after the panel has closed: then it finds nobody and does nothing.
  eng::Ref<GameDetailHandler> self(this);
  loader->load(
      0, m_ImageUrl, m_FileName, m_FolderName, mode,
      [self](eng::SpriteRef texture, int) {
        if (auto* entry = self.get()) entry->iconArrived(std::move(texture));
      },
      0, iconTimeout);
}

// A success sets the delay back to 0. With the default values, repeated failures wait 1, 2, 4, 8,
// 16, 32 and then 60 seconds; a failure without a network plans no retry.
void GameDetailHandler::iconArrived(eng::SpriteRef texture) {
  if (texture) {
    if (auto* icon = gameIcon.get()) icon->texture = std::move(texture);
    retryDelay_ = 0;
    return;
  }
  eng::log::error("Texture Is Null");
  if (!eng::Device::get().networkReachable()) return;
  // Again after a while, longer each time, so a broken icon does not keep the network busy.
  retryDelay_ = retryDelay_ <= 0 ? firstRetryDelay : std::min(retryDelay_ * 2, maxRetryDelay);
  // The panel and index are looked up again when the delay ends, since the panel may have closed
  // meanwhile; then the retries stop.
  invoke("LoadIconImage", retryDelay_, [this] {
    MoreGames* panel = MoreGames::inst.get();
    int i = index();
    if (panel && i >= 0 && static_cast<size_t>(i) < panel->iconImageLink.size())
      LoadIconImage(panel->iconImageLink[static_cast<size_t>(i)], i, true, true);
  });
}

}  // namespace game
