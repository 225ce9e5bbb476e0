#pragma once
// Device services the game calls: a short vibration, opening a web page in the
// system browser, sharing, network reachability, quitting. The headless
// implementation records what happened (the runner reports it); the SDL front
// end replaces it with one that rumbles a gamepad, opens pages with SDL_OpenURL
// and puts shared text on the clipboard.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Device {
 public:
  virtual ~Device() = default;

  // One short vibration.
  virtual void vibrate() = 0;
  // Opens an http or https address in the browser. Anything else (another
  // scheme, spaces or control characters, an address the promo service made up)
  // is refused with a log line and false; no shell ever sees the text.
  bool openUrl(std::string_view url);
  // Shares a text and, when there is one, a picture already saved (an empty
  // path: none). A desktop has no share sheet: the text goes to the clipboard,
  // the picture stays where it was saved. False, with a log line, when the text
  // could not be copied.
  bool share(const std::string& text, const std::string& picture);
  // Where share() takes a picture: it stays where it was saved (a desktop), a
  // share sheet gets it with the text, or the text is copied and the picture
  // downloaded (a browser without a share sheet). The game's notice says which.
  enum class ShareReach { SavedPicture, ShareSheet, CopiedAndDownloaded };
  virtual ShareReach shareReach() const { return ShareReach::SavedPicture; }
  virtual bool networkReachable() const = 0;
  // Ends the app after the current frame.
  virtual void quit() = 0;

  // What a scripted run reports and switches. A device that keeps a record of
  // the addresses it opened and the shares it made gives them here (one that
  // keeps none: empty); one whose reachability can be set from outside (the
  // runner's `network`, `--offline`) takes it and says true, any other false.
  struct Share {
    std::string text;
    std::string picture;  // empty: no picture
  };
  virtual const std::vector<std::string>& openedUrls() const;
  virtual const std::vector<Share>& shares() const;
  virtual bool setNetworkReachable(bool on);

  // Whether openUrl would hand this address on.
  static bool isOpenableUrl(std::string_view url);

  // The device the game uses: a HeadlessDevice until the front end installs its own.
  static Device& get();
  static Device& install(std::unique_ptr<Device> device);
  template <class D, class... A>
  static D& install(A&&... args) {
    auto d = std::make_unique<D>(std::forward<A>(args)...);
    D& ref = *d;
    install(std::move(d));
    return ref;
  }

 protected:
  // Called with addresses that passed isOpenableUrl.
  virtual bool launchUrl(const std::string& url) = 0;
  virtual bool copyToClipboard(const std::string& text) = 0;
  // Called after every share, copied or not.
  virtual void shared(const std::string& /*text*/, const std::string& /*picture*/) {}
};

// Records vibrations, opened addresses, shares and quit requests; reachability
// is set by the runner (`network on/off`, `--offline`) or a test.
class HeadlessDevice : public Device {
 public:
  void vibrate() override { ++vibrations_; }
  bool networkReachable() const override { return reachable_.load(); }
  // Asks the current World to stop after this frame.
  void quit() override;

  bool setNetworkReachable(bool on) override {
    reachable_.store(on);
    return true;
  }
  int vibrations() const { return vibrations_; }
  const std::vector<std::string>& openedUrls() const override { return urls_; }
  const std::vector<Share>& shares() const override { return shares_; }
  // The text the last share put on the clipboard.
  const std::string& clipboard() const { return clipboard_; }
  bool quitRequested() const { return quitRequested_; }

 protected:
  bool launchUrl(const std::string& url) override;
  bool copyToClipboard(const std::string& text) override;
  void shared(const std::string& text, const std::string& picture) override;

 private:
  int vibrations_ = 0;
  std::vector<std::string> urls_;
  std::vector<Share> shares_;
  std::string clipboard_;
  std::atomic<bool> reachable_{true};
  bool quitRequested_ = false;
};

}  // namespace eng
