#pragma once
// One game of the more-games list: shows its icon, name and description, and
// its button opens the game's page in the app store. The entry is named with
// its place in the list and reads its data from the open panel by that name.
// It fetches its icon once the panel finds it near the list's window, so a
// long list asks only for the icons a player can scroll to soon.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace game {

class GameDetailHandler : public eng::Component {
 public:
  std::string gameLink;                      // the game's store id
  eng::Ref<eng::ui::RawImage> gameIcon;      // child 0
  eng::Ref<eng::ui::Text> gameName;          // child 1
  eng::Ref<eng::ui::Text> gameDescription;   // child 2
  eng::Ref<eng::ui::Button> gameInstallBtn;  // on the entry's root
  std::string m_ImageUrl;                    // the icon's full address
  std::string m_FileName;                    // the icon's cache file: the entry's index
  std::string m_FolderName = "DuZevoz";      // the icons' cache folder

  // Designer values (content/more_games_values.h sets them).
  double firstRetryDelay = 1;  // seconds before an icon that failed is fetched again
  double maxRetryDelay = 60;   // the delay doubles after each failure up to this
  double iconTimeout = 10;     // seconds per icon download

  void onStart() override;
  // The entry is near the list's window: its icon is loaded, the first time only.
  void ComeNear();

  // Loads the icon of entry `no` from the panel's base address followed by
  // iconUrl: cached when m_UseCache, else replacing the cache when m_Replace.
  void LoadIconImage(const std::string& iconUrl, int no, bool m_UseCache, bool m_Replace);

  // The delay before the next fetch of an icon that keeps failing.
  double retryDelay() const { return retryDelay_; }

 private:
  void iconArrived(eng::SpriteRef texture);
  int index() const;

  double retryDelay_ = 0;   // 0 until the first failure
  bool iconAsked_ = false;  // ComeNear has been called
  std::string iconPath_;    // the icon's path from the reply, set at first run
  bool filled_ = false;     // the first run found its game
};

}  // namespace game
