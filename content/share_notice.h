#pragma once
// What a share puts on the screen: the strip at the top that says where the
// picture was saved, and the game's logo shown on the picture only.
#include "engine/core/engine.h"
#include "engine/ui/text.h"

namespace content {

eng::GameObject& buildShareNotice(eng::World& w);

// Sets up a share button's component: its text, the store page, the labels
// that show the result's score, the notice texts.
void wireShareButton(eng::GameObject& button, const char* text, eng::Ref<eng::ui::Text> scoreText,
                     eng::Ref<eng::ui::Text> bestText);

}  // namespace content
