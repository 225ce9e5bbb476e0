#pragma once
// The desktop's device services: a vibration rumbles the connected gamepads,
// web pages open with SDL_OpenURL (never through a shell), a shared text goes
// to the system clipboard. Reachability, quit
// and the record of what was asked come from HeadlessDevice, so a scripted run
// in the real window can report them the same way as a headless one.
#include <memory>

#include "engine/platform/device.h"
#include "engine/sdl/gamepads.h"

namespace eng::sdl {

class SdlDevice : public HeadlessDevice {
 public:
  static constexpr float kRumbleStrength = 0.6f;
  static constexpr Uint32 kRumbleMs = 250;

  // gamepads may be null (no vibration). openPages false keeps addresses in
  // the record only (scripted test runs must not start a browser).
  explicit SdlDevice(std::shared_ptr<Gamepads> gamepads, bool openPages = true);

  void vibrate() override;

 protected:
  bool launchUrl(const std::string& url) override;
  bool copyToClipboard(const std::string& text) override;

 private:
  std::shared_ptr<Gamepads> gamepads_;
  bool openPages_;
};

}  // namespace eng::sdl
