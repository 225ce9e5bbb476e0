#pragma once
// Tells the player that progress cannot be saved (the disk is full, the data
// folder is read-only, another program holds the file): a strip across the top
// of the screen for a few seconds, each time saving stops (at launch, and again
// whenever it stops after it had worked again). The game plays on with the true
// values; one copy of the notice lives for the whole launch.
#include "engine/core/engine.h"
#include "engine/ui/text.h"

namespace game {

class SaveProblemNotice : public eng::Component {
 public:
  static eng::Ref<SaveProblemNotice> inst;
  static constexpr const char* kPrefix = "Progress cannot be saved: ";

  eng::Ref<eng::GameObject> strip;  // shown while the notice is up; holds message
  eng::Ref<eng::ui::Text> message;
  double showFor = 6;  // seconds of real time, so a paused game still shows it

  void onCreate() override;
  void onUpdate() override;
  void onDestroy() override;

 private:
  bool saving_ = true;  // saving worked when last looked at: a fault now is news
  double hideAt_ = 0;
};

}  // namespace game
