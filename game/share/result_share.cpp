/*
 * Builds the share text, saves a picture of the screen, hands both to the device and then tells
 * the player the outcome. Share runs these in order; a failed picture is passed on as an empty
 * path, which also selects the failure notice.
 */
#include "game/share/result_share.h"

#include <ctime>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/platform/pictures_folder.h"
#include "engine/render/frame_picture.h"
#include "engine/ui/event_system.h"
#include "game/share/share_notice.h"
#include "game/ui/store_link.h"

namespace game {

std::string filledIn(std::string text, const std::string& key, const std::string& value) {
  const std::string mark = "{" + key + "}";
  // The search resumes after the inserted value, so a value that contains its own mark is not
  // filled in again and the loop ends.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
    text.replace(at, mark.size(), value);
  return text;
}

std::string ResultShare::message(const std::string& score) const {
  return filledIn(filledIn(text, "score", score), "link", storeDetailsUrl(appId));
}

std::string ResultShare::shownScore() const {
  // The best label comes first, and a hidden or empty label is passed over, so the text carries
  // the number on show.
  for (auto* label : {bestText.get(), scoreText.get()})
    if (label && label->object().activeInHierarchy() && !label->text.empty()) return label->text;
  return "0";
}

std::string ResultShare::savePicture(const eng::UserEnvironment& env, std::string* problem) {
  auto dir = eng::picturesFolder(env, problem);
  if (!dir) return "";
  auto file = eng::newPictureFile(*dir, pictureName, std::time(nullptr), problem);
  if (!file) return "";

  // The picture is the screen as the player sees it, less the focus ring and
  // any notice, with the game's name on it.
  auto* events = world().findSystem<eng::ui::EventSystem>();
  ShareNotice* notice = ShareNotice::inst.get();
  // The ring and the notice are changed only around the drawing. There is no return between the
  // two halves, so both are put back when saving fails too.
  if (events) events->focus().holdRing(true);
  if (notice) notice->pictureBegins();
  const bool saved = eng::saveFramePicture(world(), file->string(), problem);
  if (notice) notice->pictureEnds();
  if (events) events->focus().holdRing(false);
  if (saved) return file->string();
  std::error_code ec;
  std::filesystem::remove(*file, ec);  // the empty file kept the name; nothing of it is left
  return "";
}

void ResultShare::Share() {
  // Read before anything is drawn or shared, so the message holds the score as it stood at the
  // press.
  const std::string said = message(shownScore());
  const eng::UserEnvironment env = eng::UserEnvironment::current();
  std::string problem;
  const std::string picture = savePicture(env, &problem);
  if (picture.empty()) eng::log::warn("share: the picture was not saved: ", problem);
  eng::Device& device = eng::Device::get();
  const eng::Device::ShareReach reach = device.shareReach();
  device.share(said, picture);
  auto* notice = ShareNotice::inst.get();
  if (!notice) return;
  // Checked before reach, since a missing picture must be reported whichever way the device
  // shares. The text has already been handed over by then.
  if (picture.empty())
    notice->tell(filledIn(failedText, "reason", problem));
  else if (reach == eng::Device::ShareReach::ShareSheet)
    notice->tell(sheetText);
  else if (reach == eng::Device::ShareReach::CopiedAndDownloaded)
    notice->tell(downloadedText);
  else
    notice->tell(filledIn(savedText, "path", eng::withTilde(picture, env.home)));
}

}  // namespace game
