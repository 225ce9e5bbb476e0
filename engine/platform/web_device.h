#pragma once
// The device services of a browser tab: a vibration is the browser's own
// (where it has one), a web page opens in a new tab, a share goes to the
// browser's share sheet with its picture where there is one, else the text
// to the clipboard and the picture to the downloads. The record of what was asked, reachability and quitting come
// from HeadlessDevice, so a scripted page reports them as a headless run does.
#include "engine/platform/device.h"

namespace eng::web {

class WebDevice : public HeadlessDevice {
 public:
  static constexpr int kVibrateMs = 250;

  // openPages false keeps addresses in the record only (a scripted page under
  // test must not open tabs).
  explicit WebDevice(bool openPages = true) : openPages_(openPages) {}

  void vibrate() override;
  ShareReach shareReach() const override;

 protected:
  bool launchUrl(const std::string& url) override;
  bool copyToClipboard(const std::string& text) override;
  void shared(const std::string& text, const std::string& picture) override;

 private:
  bool openPages_;
};

}  // namespace eng::web
