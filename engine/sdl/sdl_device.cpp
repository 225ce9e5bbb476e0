/*
 * Each request goes to HeadlessDevice first, so it is passed on even when the desktop action after
 * it fails; a page or clipboard failure is logged and returned as false.
 */
#include "engine/sdl/sdl_device.h"

#include "engine/core/log.h"

namespace eng::sdl {

SdlDevice::SdlDevice(std::shared_ptr<Gamepads> gamepads, bool openPages)
    : gamepads_(std::move(gamepads)), openPages_(openPages) {}

void SdlDevice::vibrate() {
  HeadlessDevice::vibrate();
  if (gamepads_) gamepads_->rumble(kRumbleStrength, kRumbleMs);
}

bool SdlDevice::launchUrl(const std::string& url) {
  HeadlessDevice::launchUrl(url);  // keeps the record and logs it
  // With openPages_ off the request counts as a success, so the caller sees the same result as for
  // a page that opened.
  if (!openPages_) return true;
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::warn("device: cannot open ", url, ": ", SDL_GetError());
    return false;
  }
  return true;
}

bool SdlDevice::copyToClipboard(const std::string& text) {
  HeadlessDevice::copyToClipboard(text);  // keeps the record
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    log::warn("device: cannot set the clipboard: ", SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace eng::sdl
