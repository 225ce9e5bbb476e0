#pragma once
// The more-games panel: lists the games the cross-promotion service promotes,
// fetched at most once a day (the day is kept in "OpenDate", which the daily
// spin shares) and kept in the settings store, so later openings that day show
// the kept list without a request. It sits on the root of the panel the home
// screen opens and hides the banner ad while it is open.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace game {

class MoreGames : public eng::Component {
 public:
  static eng::Ref<MoreGames> inst;  // the panel open now; the entries read their data here

  std::string privecyPolicyLink;          // the privacy-policy page; set by content/more_games_panel.cpp
  eng::Ref<eng::GameObject> content;      // holds the entries: child 1 -> child 0 -> child 0, found at first run
  eng::Ref<eng::GameObject> errorText;    // shown when there is nothing to list; set by the template
  eng::Ref<eng::GameObject> loaderImage;  // the spinner, shown while loading; set by the template
  std::string myPackageName = "com.tevra.skivo";  // sent to the service as "appId"
  std::string ServiceURL;                         // the service's address; set by the template (or --promo-url)
  std::string currentDate;                        // today, dd/MM/yyyy
  std::string url;                                // base address of the icons, from the reply
  std::vector<std::string> gameName, gameDescription, gameLink, iconImageLink;  // parallel: entry i

  // Designer values (content/more_games_values.h sets them).
  double listDelay = 0.4;      // seconds from reading a reply to the entries appearing
  double spinnerTurn = -360;   // degrees per second (per frame time step): one turn a second, clockwise
  double requestTimeout = 10;  // seconds
  int entriesPerFrame = 40;    // entries built a frame: a long list is built over a few frames
  float iconLookAhead = 2;     // windows' heights above and below the list's window whose entries fetch icons

  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

  // Builds the entries from the lists; a delayed named call. The first
  // entriesPerFrame come at once, the rest one batch a frame after.
  void GenerateList();
  // Reads a reply into the lists and calls GenerateList after listDelay. Text
  // that is not in the reply format builds no list and shows errorText;
  // returns whether it was read.
  bool Processjson(const std::string& jsonString);
  // Bound to the panel's privacy link.
  void OpenPrivecyPolicy();
  // Shows the banner and closes the panel; bound to its close button.
  void DestroyThis();
  // The fetch: posts "appId" to ServiceURL and keeps a good reply.
  eng::Routine WaitForRequest();

 private:
  void showNothingToList();
  void buildEntries();      // the next batch of entries, while some are still to come
  void fetchIconsNearby();  // tells the entries near the list's window to fetch their icons

  size_t built_ = 0;         // entries built so far
  bool building_ = false;    // GenerateList has run and entries are still to come
  float nearPosition_ = -1;  // scroll position when fetchIconsNearby last looked
  size_t nearCount_ = 0;     // entries it saw then
};

}  // namespace game
