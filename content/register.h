#pragma once
// Registers the game's scenes and object templates with the runtime.

namespace content {

void registerContent();

}  // namespace content
