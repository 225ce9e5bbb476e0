/*
 * Gets the list of promoted games and turns it into entries on the panel. onStart uses the stored
 * reply when the stored day is today and otherwise starts WaitForRequest; text from either source
 * goes through Processjson, which fills the parallel lists and schedules GenerateList.
 * buildEntries then adds the entries in batches, the later ones from onUpdate, while
 * fetchIconsNearby follows the scroll position. When there is nothing to read, showNothingToList
 * swaps the spinner for the error text.
 */
#include "game/promo/more_games.h"

#include <algorithm>

#include "engine/core/log_text.h"
#include "engine/platform/device.h"
#include "engine/platform/http_client.h"
#include "engine/platform/settings.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "game/ads/ads.h"
#include "game/core/keys.h"
#include "game/core/saved_data.h"
#include "game/core/shown.h"
#include "game/promo/game_detail_handler.h"
#include "game/promo/promo_reply.h"

namespace game {

eng::Ref<MoreGames> MoreGames::inst;

namespace {
constexpr size_t kMaxLoggedBody = 2000;  // bytes of a reply body written to the log
}  // namespace

void MoreGames::onCreate() { inst = eng::Ref<MoreGames>(this); }

void MoreGames::onDestroy() {
  // Cleared only while it still points here, so a newer panel that has taken inst over keeps it.
  if (inst.get() == this) inst.reset();
}

void MoreGames::onEnable() { ads::HideBanner(); }

void MoreGames::onStart() {
  currentDate = eng::date::today();
  std::string opened = eng::Settings::get().getString(keys::OpenDate, defaults::OpenDate);
  // A plain inequality of day texts, so a clock set back to an earlier day also asks the service
  // again.
  if (currentDate != opened) {
    if (eng::Device::get().networkReachable())
      startRoutine(WaitForRequest());
    else
      showNothingToList();
    eng::log::error("Load From server");
  } else {
    eng::log::error("Load local");
    Processjson(SavedData::jsonDataString());
  }
  // Each step passes null on, so a panel without this chain of children leaves content empty and
  // buildEntries then builds nothing.
  eng::GameObject* c = object().child(1);
  c = c ? c->child(0) : nullptr;
  c = c ? c->child(0) : nullptr;
  content = eng::Ref<eng::GameObject>(c);
}

eng::Routine MoreGames::WaitForRequest() {
  eng::HttpOptions options;
  options.timeoutSeconds = requestTimeout;
  auto request = world().system<eng::HttpClient>().postForm(ServiceURL, {{"appId", myPackageName}}, options);
  while (!request->done()) co_await eng::nextFrame();

  if (request->failed()) {
    eng::log::error(request->error());
    showNothingToList();
    co_return;
  }
  setShown(errorText, false);
  const std::string& body = request->body();
  eng::log::error(eng::log::outside(body, kMaxLoggedBody));
  std::string why;
  if (request->status() < 200 || request->status() > 299)
    why = "the service answered " + std::to_string(request->status());
  else if (!readPromoReply(body, &why))
    why = "the reply is not in the expected form: " + why;
  // A bad day at the service must not cost the list kept from a good one: that
  // list is shown, and the day stays unfetched so the next opening asks again.
  if (!why.empty() && readPromoReply(SavedData::jsonDataString(), nullptr)) {
    eng::log::warn("more games: ", why, "; the kept list stays");
    Processjson(SavedData::jsonDataString());
    co_return;
  }
  if (!why.empty()) eng::log::warn("more games: ", why);
  SavedData::setJsonDataString(body);  // kept before it is read
  // The day is written only after the reply was read, so an unreadable one is asked for again at
  // the next opening. today() is taken afresh: a request that runs past midnight counts for the
  // day it ended.
  if (Processjson(body)) eng::Settings::get().setString(keys::OpenDate, eng::date::today());
}

bool MoreGames::Processjson(const std::string& jsonString) {
  std::string why;
  // The whole text is read before any list is touched, so a bad reply cannot leave the four lists
  // with different lengths.
  auto reply = readPromoReply(jsonString, &why);
  if (!reply) {
    eng::log::warn("more games: nothing to list: ", why);
    showNothingToList();
    return false;
  }
  url = reply->url;
  // Appends without clearing, so a second call on the same panel would add its games after the
  // first ones.
  for (const auto& e : reply->list) {
    gameName.push_back(e.name);
    gameDescription.push_back(e.description);
    iconImageLink.push_back(e.icon);
    gameLink.push_back(e.id);
  }
  invoke("GenerateList", listDelay, [this] { GenerateList(); });
  return true;
}

void MoreGames::GenerateList() {
  // Set before the first batch, because the loop in buildEntries runs only while it is true.
  building_ = true;
  buildEntries();
  auto* holder = content.get();
  setShown(loaderImage, false);
  setShown(errorText, !holder || holder->childCount() == 0);
}

void MoreGames::buildEntries() {
  // With 95 games and 40 entries a frame, three calls build 40, 40 and 15, and the last one clears
  // building_. A batch size of zero or less counts as 1, so building still moves on. built_
  // advances even when an entry could not be made, which keeps each name equal to its index in the
  // lists.
  auto* holder = content.get();
  eng::Template entry = eng::Resources::get().templ("GameDetail");
  if (!holder || !entry) building_ = false;
  // A long list costs no single frame much: it is built a batch a frame.
  for (int n = 0; building_ && n < std::max(1, entriesPerFrame) && built_ < gameName.size(); ++n, ++built_)
    if (auto* o = world().instantiate(entry, holder)) o->name = std::to_string(built_);
  if (built_ >= gameName.size()) building_ = false;
}

void MoreGames::fetchIconsNearby() {
  auto* holder = content.get();
  auto* window = object().child(1);
  if (!holder || !window || holder->childCount() == 0) return;
  auto* scroll = window->get<eng::ui::ScrollRect>();
  auto* list = holder->get<eng::ui::VerticalLayout>();
  const float position = scroll ? scroll->position : 0;
  // Nothing to do unless the list scrolled or gained entries. The first look always passes, since
  // nearCount_ starts at 0 and an empty holder has already returned.
  if (position == nearPosition_ && holder->childCount() == nearCount_) return;
  nearPosition_ = position;
  nearCount_ = holder->childCount();
  auto comeNear = [](eng::GameObject& e) {
    if (auto* h = e.get<GameDetailHandler>()) h->ComeNear();
  };
  if (!list || !scroll) {  // no window to scroll: every entry is in view
    for (auto* e : holder->children()) comeNear(*e);
    return;
  }
  // For a window 600 high at position 1000 with a look-ahead of 2, ahead is 1200 and the range
  // runs from -200 to 2800.
  const float height = eng::ui::layoutOf(*window).rect.h, ahead = height * iconLookAhead;
  const float top = position - ahead, bottom = position + height + ahead;
  list->forEachSlot(
      0,
      [&](eng::GameObject& e, const eng::ui::Rect& slot) {
        if (slot.y > bottom) return false;
        comeNear(e);
        return true;
      },
      top);
}

void MoreGames::showNothingToList() {
  setShown(loaderImage, false);
  setShown(errorText, true);
}

void MoreGames::onUpdate() {
  // Built before the icons are looked at, so a new batch changes the child count and is noticed in
  // the same frame.
  if (building_) buildEntries();
  fetchIconsNearby();
  // Turned by a rate per second, so it multiplies the frame's time step; this
  // runs only while the panel is up, so the spinner's own switch is enough.
  if (auto* spinner = loaderImage.get(); spinner && spinner->activeSelf())
    spinner->rotateZ(static_cast<float>(spinnerTurn * world().clock.deltaTime));
}

void MoreGames::OpenPrivecyPolicy() { eng::Device::get().openUrl(privecyPolicyLink); }

void MoreGames::DestroyThis() {
  // Undoes the HideBanner of onEnable. onDestroy does not show the banner, so the panel should be
  // closed through here.
  ads::ShowBanner();
  world().destroy(&object());
}

}  // namespace game
