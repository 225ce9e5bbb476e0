#pragma once
// Tells the player where a shared picture was saved, or why it was not, in a
// strip across the top of the screen for two seconds; and puts the game's name
// on the picture while it is drawn, the strip kept off it. One copy lives for
// the whole launch, so a notice stays up through a retry or a scene change.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/text.h"

namespace game {

class ShareNotice : public eng::Component {
 public:
  static eng::Ref<ShareNotice> inst;

  eng::Ref<eng::GameObject> strip;  // shown while the notice is up; holds message
  eng::Ref<eng::ui::Text> message;
  eng::Ref<eng::GameObject> brand;  // the game's name, shown only on a picture
  double showFor = 2;               // seconds of real time, so a paused game still shows it

  // Shows text for showFor seconds, replacing a notice still up.
  void tell(const std::string& text);
  // Around the drawing of a picture: the brand on, the strip off; then back.
  void pictureBegins();
  void pictureEnds();
  bool showing() const;

  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  double hideAt_ = 0;
  bool stripWasUp_ = false;
};

}  // namespace game
