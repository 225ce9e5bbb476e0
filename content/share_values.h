#pragma once
// Designer values of sharing a result: the messages that go to the clipboard
// ("{score}" and "{link}", the store page, are filled in), the picture's file
// name, and what the notice says after a share and for how long.
namespace content::share_values {

inline constexpr char kEndlessText[] = "I scored {score} on Skivo! Can you drive farther? {link}";
inline constexpr char kLevelText[] = "Level cleared in Skivo with {score} points! Your turn: {link}";
inline constexpr char kPictureName[] = "Skivo";
inline constexpr char kSavedText[] = "Picture saved to {path}. Your clipboard now holds the message.";
inline constexpr char kFailedText[] = "Picture not saved: {reason}. Your clipboard now holds the message.";
// Where the device hands the picture on (a browser): its share sheet, or a download.
inline constexpr char kSheetText[] = "Shared";
inline constexpr char kDownloadedText[] = "Text copied, picture downloaded";
inline constexpr double kNoticeSeconds = 2;
inline constexpr int kNoticeOrder = 1050;  // over the result screens and the ads, under the save problem strip

}  // namespace content::share_values
