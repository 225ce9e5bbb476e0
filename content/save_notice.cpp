/*
 * Builds the save warning: a full-screen canvas holding one hidden strip, with a component on the
 * root that gets the strip, its text and the display time.
 */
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
  auto& strip = noticeStrip(w, root, "saveProblemStrip", "saveProblemText", palette::Orange);
  // noticeStrip adds the text last, so a child appended there later would break this lookup.
  auto& text = *strip.children().back();
  strip.setActive(false);  // until there is something to say
  auto& notice = root.add<game::SaveProblemNotice>();
  notice.strip = Ref<GameObject>(&strip);
  notice.message = Ref<Text>(text.get<Text>());
  notice.showFor = values::kSaveNoticeSeconds;
  return root;
}

}  // namespace content
