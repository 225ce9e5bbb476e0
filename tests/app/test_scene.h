#pragma once
// A small scene for the runner's own tests, registered under an index the game
// does not use. What its controls did is counted in TestScene's fields.
#include <string>

namespace test {

struct TestScene {
  static constexpr int kIndex = 99;

  // Registers the scene (once per process) and clears the counters.
  static void registerOnce();
  static void reset();

  static inline int okClicks = 0;                       // okBtn
  static inline int panelClicks = 0;                    // panel/innerBtn
  static inline int otherPanelClicks = 0;               // otherPanel/innerBtn
  static inline int backPresses = 0, backReleases = 0;  // Key::Back
  static inline int heldFrames = 0;                     // frames with the pointer held, seen by a component
};

// The scene's layout (window 720 x 1280):
//   Canvas
//     status        label "ready"; okBtn writes "clicked N" into it
//     okBtn         button above the centre, label child "label" = "OK"
//     panel         top area
//       innerBtn    button
//     otherPanel    bottom area
//       innerBtn    button
//     hiddenBtn     button, inactive
//     lockedBtn     button, interactable = false
//     leftCover     button over the centre of the left half
//     urlBtn        opens https://example.test/page
//     quitBtn       asks the device to quit
//   Coin x3, Stone x1   world objects with those tags
//   Ticker          every 10 frames adds Random::fromClock()-drawn coins (0..9) to "Coin"

}  // namespace test
