#include "engine/platform/web_device.h"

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
// Whether the browser's share sheet takes a picture file with a text.
EM_JS(int, skivo_can_share_files, (), {
  if (!navigator.canShare) return 0;
  try {
    return navigator.canShare({text: "x", files: [new File([], "x.png", {type: "image/png"})]}) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// The picture leaves the game's memory for the share sheet, or for the downloads.
EM_JS(void, skivo_share, (const char* textPtr, const char* path, int sheet), {
  const text = UTF8ToString(textPtr);
  const file = UTF8ToString(path);
  let picture = null;
  if (file) {
    try {
      const bytes = FS.readFile(file);
      FS.unlink(file);  // kept by the browser from here on
      picture = new File([bytes], file.split("/").pop(), {type: "image/png"});
    } catch (e) {
      console.warn("skivo: the shared picture could not be read: " + e);
    }
  }
  if (sheet) {
    navigator.share(picture ? {text: text, files: [picture]} : {text: text}).catch(function(e) {
      console.warn("skivo: the share sheet did not share: " + e.message);
    });
    return;
  }
  if (!picture) return;
  const link = document.createElement("a");
  link.href = URL.createObjectURL(picture);
  link.download = picture.name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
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

Device::ShareReach WebDevice::shareReach() const {
  return skivo_can_share_files() ? ShareReach::ShareSheet : ShareReach::CopiedAndDownloaded;
}

bool WebDevice::copyToClipboard(const std::string& text) {
  HeadlessDevice::copyToClipboard(text);                    // keeps the record
  if (shareReach() == ShareReach::ShareSheet) return true;  // the sheet takes the text
  if (!skivo_copy_text(text.c_str())) {
    log::warn("device: this browser has no clipboard for the page");
    return false;
  }
  return true;
}

void WebDevice::shared(const std::string& text, const std::string& picture) {
  HeadlessDevice::shared(text, picture);  // keeps the record and logs it
  skivo_share(text.c_str(), picture.c_str(), shareReach() == ShareReach::ShareSheet);
}

}  // namespace eng::web
