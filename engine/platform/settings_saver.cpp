/*
 * At the end of a frame, asks the current store to retry unsaved changes.
 */
#include "engine/platform/settings_saver.h"

#include "engine/platform/settings.h"

namespace eng {

void SettingsSaver::endFrame() { Settings::get().retryPending(); }

}  // namespace eng
