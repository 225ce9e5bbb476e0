#pragma once
// Designer values of the more-games panel: where the list comes from, how it
// appears and how icons that fail are fetched again.

namespace content::values::promo {

// The cross-promotion service (--promo-url replaces it) and the privacy page.
inline constexpr char kServiceUrl[] = "https://promo.tevra.games/rAdo/AdService/getGameAd.php";
inline constexpr char kPrivacyUrl[] = "https://tevra.games/privacy";

inline constexpr double kListDelay = 0.4;      // seconds from reading the reply to the entries appearing
inline constexpr int kEntriesPerFrame = 40;    // entries built a frame; a longer list takes a few frames
inline constexpr float kIconLookAhead = 2;     // windows' heights beyond the list's window whose icons load
inline constexpr double kSpinnerTurn = -360;   // degrees per second: one clockwise turn a second
inline constexpr double kRequestTimeout = 10;  // seconds for the list
inline constexpr double kIconTimeout = 10;     // seconds per icon
inline constexpr double kFirstIconRetry = 1;   // seconds before a failed icon is fetched again
inline constexpr double kMaxIconRetry = 60;    // the wait doubles up to this

// Layout, canvas units.
inline constexpr float kEntryWidth = 600, kEntryHeight = 176;
inline constexpr float kEntrySpacing = 16;
inline constexpr float kNameSize = 34, kSmallestNameSize = 26;   // a long name shrinks this far, then is cut
inline constexpr float kDescriptionSize = 23;                    // three lines fit the entry
inline constexpr float kWheelStep = 90;                          // per notch of the mouse wheel
inline constexpr float kKeyStep = kEntryHeight + kEntrySpacing;  // one entry per press of up or down

}  // namespace content::values::promo
