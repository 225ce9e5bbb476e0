#include "content/save_notice.h"

#include "content/ui_kit.h"
#include "content/values.h"
#include "engine/ui/canvas.h"
#include "game/ui/save_problem_notice.h"

namespace content {

using namespace eng;
using namespace eng::ui;
using namespace kit;

GameObject& buildSaveNotice(World& w) {
  auto& root = w.create("SaveNotice");
  root.add<Canvas>(kSaveNoticeOrder);
  root.add<RectTransform>().stretch(0, 0, 0, 0);
  auto& strip = node(w, root, "saveProblemStrip", anchor::Top, {0, 24}, {680, 120});
  card(strip, palette::Ink, 24).raycastTarget = false;  // a press goes through to the game
  auto& accent = node(w, strip, "Accent", anchor::Left, {0, 0}, {14, 120});
  card(accent, palette::Orange, 7, false).raycastTarget = false;
  auto& text = fill(w, strip, "saveProblemText", 18);
  text.get<RectTransform>()->stretch(36, 12, 24, 12);
  label(text, "", 28, palette::Card, false);
  strip.setActive(false);  // until there is something to say
  auto& notice = root.add<game::SaveProblemNotice>();
  notice.strip = Ref<GameObject>(&strip);
  notice.message = Ref<Text>(text.get<Text>());
  notice.showFor = values::kSaveNoticeSeconds;
  return root;
}

}  // namespace content
