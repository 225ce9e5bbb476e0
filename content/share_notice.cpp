/*
 * Builds the overlay a share uses, a message strip and a logo band on a canvas of their own, and
 * turns a result button into a share button. The overlay's ShareNotice is handed references to
 * both parts, while each button's ResultShare gets the wording and the score labels. The two
 * functions pass nothing to each other directly.
 */
#include "content/share_notice.h"

#include <utility>

#include "content/share_values.h"
#include "content/ui_kit.h"
#include "content/values.h"
#include "engine/ui/canvas.h"
#include "game/share/result_share.h"
#include "game/share/share_notice.h"

namespace content {

using namespace eng;
using namespace eng::ui;
using namespace kit;

GameObject& buildShareNotice(World& w) {
  auto& root = w.create("ShareNotice");
  root.add<Canvas>(share_values::kNoticeOrder);
  root.add<RectTransform>().stretch(0, 0, 0, 0);

  // The logo across the top of a picture, on a soft dark band so it reads over any road.
  auto& brand = node(w, root, "shareBrand", anchor::Top, {0, 0}, {720, 150});
  card(brand, Color(0.05f, 0.06f, 0.09f, 0.45f), 0, false).raycastTarget = false;
  picture(node(w, brand, "Logo", anchor::Center, {0, 0}, {360, 135}), "Sprite/UI/logo");

  // Four lines: where the picture went (a long path takes two) and the clipboard.
  auto& strip = noticeStrip(w, root, "shareNoticeStrip", "shareNoticeText", palette::Green, 170);
  // Takes the strip's last child as the text node, so a child added to the strip before this line
  // would be picked instead.
  auto& text = *strip.children().back();

  auto& notice = root.add<game::ShareNotice>();
  notice.strip = strip.ref();
  notice.message = Ref<Text>(text.get<Text>());
  notice.brand = brand.ref();
  notice.showFor = share_values::kNoticeSeconds;
  // Both parts start hidden, but the root carrying ShareNotice stays active.
  strip.setActive(false);
  brand.setActive(false);
  return root;
}

void wireShareButton(GameObject& button, const char* text, Ref<Text> scoreText, Ref<Text> bestText) {
  auto& share = button.add<game::ResultShare>();
  share.text = text;
  share.scoreText = std::move(scoreText);
  share.bestText = std::move(bestText);
  share.appId = values::kAppId;
  share.pictureName = share_values::kPictureName;
  share.savedText = share_values::kSavedText;
  share.failedText = share_values::kFailedText;
  share.sheetText = share_values::kSheetText;
  share.downloadedText = share_values::kDownloadedText;
  // Replaces any press handler the button already had; without a Button, the component is added
  // but no press reaches it from here.
  if (auto* b = button.get<Button>()) b->onClick = [&share] { share.Share(); };
}

}  // namespace content
