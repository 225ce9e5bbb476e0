/*
 * Decides which addresses may go to a browser, passes shared text to the clipboard and holds the
 * one device the process uses. The public openUrl and share do the checks and logging, then call
 * protected virtuals for the actual work. The current device sits behind a mutex and is created on
 * first use; the headless one records what it was asked to do and reports success.
 */
#include "engine/platform/device.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {
namespace {

std::mutex gMutex;
std::unique_ptr<Device> gDevice;

// The size test must come first: this form of std::equal reads prefix.size() characters from s
// without checking where s ends.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
         });
}

}  // namespace

bool Device::isOpenableUrl(std::string_view url) {
  std::string_view rest;
  if (startsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else if (startsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else
    return false;
  if (rest.empty() || rest.front() == '/') return false;  // no host
  // Printable ASCII without spaces: an address with anything else was not meant for a browser.
  return std::all_of(url.begin(), url.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

bool Device::openUrl(std::string_view url) {
  if (!isOpenableUrl(url)) {
    log::warn("device: not opening \"", url.substr(0, 200), "\": only http and https addresses are opened");
    return false;
  }
  return launchUrl(std::string(url));
}

bool Device::share(const std::string& text, const std::string& picture) {
  const bool copied = copyToClipboard(text);
  if (!copied) log::warn("device: the shared text could not be copied to the clipboard");
  shared(text, picture);
  return copied;
}

const std::vector<std::string>& Device::openedUrls() const {
  // The list is returned by reference, so the empty one has to outlive the call.
  static const std::vector<std::string> none;
  return none;
}

const std::vector<Device::Share>& Device::shares() const {
  static const std::vector<Share> none;
  return none;
}

bool Device::setNetworkReachable(bool) { return false; }

Device& Device::get() {
  std::lock_guard lock(gMutex);
  if (!gDevice) gDevice = std::make_unique<HeadlessDevice>();
  return *gDevice;
}

// Replacing the device destroys the previous one, so a reference from an earlier get() must not be
// used afterwards. Null brings back a fresh headless device.
Device& Device::install(std::unique_ptr<Device> device) {
  std::lock_guard lock(gMutex);
  gDevice = device ? std::move(device) : std::make_unique<HeadlessDevice>();
  return *gDevice;
}

void HeadlessDevice::quit() {
  quitRequested_ = true;
  if (World* w = World::current()) w->quit();
}

bool HeadlessDevice::launchUrl(const std::string& url) {
  log::info("device: open ", url);
  urls_.push_back(url);
  return true;
}

bool HeadlessDevice::copyToClipboard(const std::string& text) {
  clipboard_ = text;
  return true;
}

void HeadlessDevice::shared(const std::string& text, const std::string& picture) {
  log::info("device: shared \"", text, "\"", picture.empty() ? std::string() : " with " + picture);
  shares_.push_back({text, picture});
}

}  // namespace eng
