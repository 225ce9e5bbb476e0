#pragma once
// The endless scene with a cross-promotion service of its own: a real HTTP
// server on 127.0.0.1 that answers the list request with what the test sets
// and serves icons by name, counting every request.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "game/core/keys.h"
#include "game/promo/game_detail_handler.h"
#include "game/promo/more_games.h"
#include "support/endless_scene.h"
#include "support/local_http_server.h"
#include "support/png_bytes.h"
#include "support/temp_dir.h"

namespace promo_test {

inline constexpr char kToday[] = "24/12/2026";
inline constexpr char kServicePath[] = "/rAdo/AdService/getGameAd.php";

// What the list request gets back.
enum class Reply { Body, Hold, TooLarge, RedirectToFtp, NeverEnds };

class PromoService {
 public:
  PromoService() {
    server.http().Post(kServicePath, [this](const httplib::Request& req, httplib::Response& res) {
      Reply mode;
      {
        std::lock_guard lock(mutex_);
        posts_.push_back(req.body);
        appIds_.push_back(req.get_param_value("appId"));
        mode = mode_;
        res.status = status_;
        res.set_content(body_, "application/json");
      }
      switch (mode) {
        case Reply::Body:
          break;
        case Reply::Hold:
          // At most 5 s, so a client that waits for it cannot hang the test.
          for (int i = 0; i < 1000 && !release && !server.stopping; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          break;
        case Reply::TooLarge:
          res.set_content(std::string((1u << 20) + 10, ' '), "application/json");
          break;
        case Reply::RedirectToFtp:
          res.set_redirect("ftp://127.0.0.1/list.json");
          break;
        case Reply::NeverEnds:
          res.body.clear();  // a body set beforehand would be sent instead
          res.set_chunked_content_provider("application/json", [this](size_t offset, httplib::DataSink& sink) {
            if (offset == 0) sink.write("{\"url\":", 7);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return !server.stopping.load();
          });
          break;
      }
    });
    server.http().Get(R"(/icons/([\w.\-]+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::string name = req.matches[1];
      {
        std::lock_guard lock(mutex_);
        ++iconRequests_[name];
      }
      for (int i = 0; i < 1000 && holdIcons && !server.stopping; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::lock_guard lock(mutex_);
      auto it = icons_.find(name);
      if (it == icons_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "image/png");
    });
    server.start();
  }

  void reply(int status, std::string body, Reply mode = Reply::Body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
    mode_ = mode;
  }
  void icon(const std::string& name, std::string bytes) {
    std::lock_guard lock(mutex_);
    icons_[name] = std::move(bytes);
  }
  int posts() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(posts_.size());
  }
  std::vector<std::string> appIds() {
    std::lock_guard lock(mutex_);
    return appIds_;
  }
  int iconRequests(const std::string& name) {
    std::lock_guard lock(mutex_);
    return iconRequests_[name];
  }
  std::string url(const std::string& path) const { return server.url(path); }

  test::LocalHttpServer server;
  std::atomic<bool> release{false};    // lets a held reply go
  std::atomic<bool> holdIcons{false};  // icons wait (at most 5 s) while set

 private:
  std::mutex mutex_;
  int status_ = 200;
  std::string body_;
  Reply mode_ = Reply::Body;
  std::vector<std::string> posts_, appIds_;
  std::map<std::string, std::string> icons_;
  std::map<std::string, int> iconRequests_;
};

// Collects the engine's log lines while it lives.
class Log {
 public:
  Log() {
    eng::log::setSink([this](eng::log::Level, const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~Log() { eng::log::setSink(nullptr); }
  bool contains(const std::string& part) {
    std::lock_guard lock(mutex_);
    for (const auto& l : lines_)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // Every line so far, one a line (for failure messages).
  std::string all() {
    std::lock_guard lock(mutex_);
    std::string out;
    for (const auto& l : lines_) out += l + "\n";
    return out;
  }
  int count(const std::string& line) {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& l : lines_) n += l == line;
    return n;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// A reply listing these games, whose icons are "<id>.png" under the service's /icons/.
struct Game {
  std::string name, description, id;
};
std::string replyListing(const PromoService& service, const std::vector<Game>& games);

class PromoScene : public ::testing::Test {
 protected:
  PromoScene();

  // Opens the panel from the home screen as its button does; it runs from the next frame.
  game::MoreGames& open();
  void close();
  // Runs frames, with a millisecond of real time between them for the server,
  // until done() or `seconds` of real time; false when it never came. The
  // patience is for a loaded machine under the sanitizers, where the loopback
  // server's replies took over 5 s: a settled wait ends at once.
  bool settle(const std::function<bool()>& done, double seconds = 60);
  // The entries under the panel's content, in order.
  std::vector<eng::GameObject*> entries();
  bool errorShown();
  bool spinnerShown();
  std::string stored(const char* key) { return eng::Settings::get().getString(key, "<absent>"); }

  PromoService service;
  Log log;
  test::EndlessScene scene;
};

}  // namespace promo_test
