#include "engine/web/web_device.h"

#include <emscripten.h>

#include "engine/core/log.h"

// The JavaScript below is no C++ for the formatter.
// clang-format off
EM_JS(void, skivo_vibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});

// A new tab that cannot reach back into the game's page; 0 when the browser
// blocked it (a tap is handled in the frame after the gesture, which browsers
// still count as the player's for a few seconds).
EM_JS(int, skivo_open_tab, (const char* url), {
  const tab = window.open(UTF8ToString(url), "_blank");
  if (!tab) return 0;
  tab.opener = null;
  return 1;
});

// The clipboard takes text only while the page has the focus; it answers later.
EM_JS(int, skivo_copy_text, (const char* text), {
  if (!navigator.clipboard) return 0;
  navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
    console.warn("skivo: the shared text could not be copied: " + e.message);
  });
  return 1;
});
// clang-format on

namespace eng::web {

void WebDevice::vibrate() {
  HeadlessDevice::vibrate();
  skivo_vibrate(kVibrateMs);
}

bool WebDevice::launchUrl(const std::string& url) {
  HeadlessDevice::launchUrl(url);  // keeps the record and logs it
  if (!openPages_) return true;
  if (!skivo_open_tab(url.c_str())) {
    log::warn("device: the browser did not open ", url, " (a pop-up blocker?)");
    return false;
  }
  return true;
}

bool WebDevice::copyToClipboard(const std::string& text) {
  HeadlessDevice::copyToClipboard(text);  // keeps the record
  if (!skivo_copy_text(text.c_str())) {
    log::warn("device: this browser has no clipboard for the page");
    return false;
  }
  return true;
}

}  // namespace eng::web
