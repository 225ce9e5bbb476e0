#pragma once
// The daily prize wheel: once a day the player spins it, it turns clockwise
// five times and a bit over four seconds, stops on one of twelve sectors and
// counts that sector's coins onto the balance, pulsing the home coin counter.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/ui/closable_screen.h"

namespace game {

// What a stop pays: the wheel's rest angle k (degrees, truncated) and its coins.
struct WheelPrize {
  int k;
  int coins;
};

class FortuneWheelManager : public ClosableScreen {
 public:
  static constexpr int kStops = 12;

  bool _isStarted = false;                             // a spin is running
  std::array<float, kStops> _sectorsAngles{};          // the stop angles 30 .. 360, filled at each spin
  float _finalAngle = 0;                               // rotation about z where the spin ends, degrees
  float _startAngle = 0;                               // rotation it starts from; after a spin, the rest angle
  float _currentLerpRotationTime = 0;                  // seconds since the spin started, held at spinSeconds at the end
  eng::Ref<eng::GameObject> TurnButton1, TurnButton2;  // the spin buttons
  eng::Ref<eng::GameObject> backButton;                // closes the panel
  eng::Ref<eng::GameObject> Circle;                    // the wheel that turns
  eng::Ref<eng::GameObject> comeBackNote;              // says the next spin is tomorrow: shown once the day is used
  eng::Ref<eng::GameObject> spinningNote;              // fills the spin button's place while the wheel turns
  eng::Ref<eng::GameObject> prizeBadge;                // the coins won, popping up over the wheel as it stops
  eng::Ref<eng::ui::Text> prizeText;                   // on the badge: "+" and the coins won
  float prizePopScale = 1;                             // the badge's scale as it appears, growing to 1; set by content
  double prizePopSeconds = 0;                          // how long it grows, game time; set by content
  // The coins of each rest angle, and what any other angle pays; set by content/daily_spin.cpp.
  std::vector<WheelPrize> prizes;
  int defaultPrize = 0;
  // Set by content too: how long a spin lasts, and the whole turns it makes before the stop, in degrees.
  float spinSeconds = 0;
  float extraTurns = 0;

  // A day spun meanwhile by another copy shows the wheel as used at once;
  // otherwise the come-back note and the prize badge wait for this spin's prize.
  void onStart() override;
  void onUpdate() override;

  // Starts a spin once the day is claimed for it, with its prize owed, in one
  // store step. A day claimed meanwhile (another copy spun, or fetched its
  // list) shows the wheel as used; a store that does not take the step leaves
  // the panel as it was.
  void TurnWheel();
  // During the spin the day and its prize are given back; during the
  // count-up the coins not yet counted are given up.
  void CloseDailySpin() override;

  // The coins a rest angle pays, by the table.
  int prizeFor(int k) const;

 private:
  int uncounted_ = 0;                      // coins of the prize the count-up has not reached yet
  int granted_ = 0;                        // coins owed for this panel's spin
  bool claimed_ = false;                   // this panel's spin holds the day
  bool paid_ = false;                      // the spin has ended and its count-up begun
  std::string claimedDate_;                // the day claimed
  std::optional<std::string> dateBefore_;  // "OpenDate" before the claim (none: absent)

  void showUsed();
  void giveBackTheDay();
  void GiveAwardByAngle();
  void RewardCoins(int awardCoins);
  eng::Routine CoinUpdater(int value);
};

}  // namespace game
