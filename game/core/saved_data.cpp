/*
 * Passes the reply to and from the settings store as plain text; nothing here parses or checks it.
 */
#include "game/core/saved_data.h"

#include "engine/platform/settings.h"
#include "game/core/keys.h"

namespace game {

std::string SavedData::jsonDataString() {
  return eng::Settings::get().getString(keys::JsonDataString, keys::defaults::JsonDataString);
}

void SavedData::setJsonDataString(std::string_view json) { eng::Settings::get().setString(keys::JsonDataString, json); }

}  // namespace game
