#pragma once
// The share button of a result screen (the endless game-over card, the
// level-complete panel): it copies a short text with the score and the game's
// store link to the clipboard, saves a picture of the screen with the game's
// name on it in the player's pictures folder, and says on screen where it went.
// A picture that cannot be saved is told and logged; the text goes all the same.
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/pictures_folder.h"
#include "engine/ui/text.h"

namespace game {

class ResultShare : public eng::Component {
 public:
  std::string text;   // the message; "{score}" and "{link}" are filled in
  std::string appId;  // the game's page in the store, as the rate button opens it
  // The result's score as the screen shows it: the best score's label when the
  // run set a new best (it is shown instead), else the score's.
  eng::Ref<eng::ui::Text> scoreText;
  eng::Ref<eng::ui::Text> bestText;
  std::string pictureName = "Skivo";                // a picture's file name starts with it
  std::string savedText = "Saved to {path}";        // the notice after a picture was saved
  std::string failedText = "No picture: {reason}";  // the notice when it could not be
  // The notice where the device hands the picture on instead of keeping it
  // (set by content/share_notice.cpp).
  std::string sheetText = "Shared";
  std::string downloadedText = "Text copied, picture downloaded";

  // Bound to the share button.
  void Share();

  // The message for a score, as it goes to the clipboard.
  std::string message(const std::string& score) const;
  // The score on the screen.
  std::string shownScore() const;

 private:
  // Saves the picture in env's pictures folder; its path, or "" with *problem set.
  std::string savePicture(const eng::UserEnvironment& env, std::string* problem);
};

// text with every "{key}" replaced by value.
std::string filledIn(std::string text, const std::string& key, const std::string& value);

}  // namespace game
