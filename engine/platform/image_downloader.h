#pragma once
// Downloads a picture (an icon of the more-games list) and keeps it in a small
// file cache, one folder per kind of picture under the data directory.
//
// A load, in the use-cached mode, answers from <dir>/<folder>/<file>.png when
// that file exists and decodes, and otherwise downloads the address, writes
// the bytes to that file and answers with the picture. Only bytes that decode
// are written; a cached file that does not decode is removed and downloaded
// again. Before every load, a folder holding the most files allowed or more
// loses its oldest (by last write time) down to one fewer than the most; after
// a write it keeps at most the most allowed, so loads that overlap cannot
// overfill it.
//
// The completion is called exactly once per load, on the main thread (at once
// for a cached file, else in the poll of the HTTP client). While a download runs
// the HTTP client's completion keeps the loader alive, so a client that goes
// away with the download unanswered frees it too. Whoever passes a completion
// that may outlive its owner guards it with a weak reference.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/platform/http_client.h"

namespace eng {

enum class ImageCacheMode {
  NoCache,        // always download; nothing is written
  UseCached,      // the cached file when there is one, else download and keep
  ReplaceCached,  // always download, and keep the new bytes
};

class ImageDownloader : public std::enable_shared_from_this<ImageDownloader> {
 public:
  // texture: the picture, null when it could not be had; index: what load() was given.
  using Completion = std::function<void(SpriteRef texture, int index)>;

  static constexpr int kDefaultMaxCachedFiles = 10;
  static constexpr int kMaxPictureSide = 1024;  // pixels; a larger picture is a failed load

  // directory empty: the app's persistent data folder (no cache without one).
  static std::shared_ptr<ImageDownloader> create(HttpClient& http, int maxCachedFiles = kDefaultMaxCachedFiles,
                                                 std::filesystem::path directory = {},
                                                 std::string name = "ImageDownloader");

  // fileName and folderName must be plain names (no separators, not "." or "..").
  // retries: further downloads after a failed one; timeoutSeconds: per download.
  void load(int index, const std::string& url, const std::string& fileName, const std::string& folderName,
            ImageCacheMode mode, Completion done, int retries, double timeoutSeconds);

  const std::string& name() const { return name_; }

 private:
  ImageDownloader(HttpClient& http, int maxCachedFiles, std::filesystem::path directory, std::string name);
  void download(int retriesLeft);
  void downloaded(const HttpRequest& request, int retriesLeft);
  void answer(SpriteRef texture);
  // Removes the oldest files of folder (by last write time) until at most `keep`
  // are left, counting `spare`, which is never removed.
  void evictOldest(const std::filesystem::path& folder, int keep, const std::filesystem::path& spare) const;

  HttpClient& http_;
  int maxCachedFiles_;
  std::filesystem::path directory_;
  std::string name_;

  // The load in progress.
  int index_ = 0;
  std::string url_;
  std::filesystem::path file_;  // empty: nothing is read or written
  ImageCacheMode mode_ = ImageCacheMode::UseCached;
  Completion done_;
  double timeout_ = 10;
};

// A texture for picture bytes that checkPicture accepted; `name` labels it in logs.
SpriteRef pictureTexture(std::string bytes, int width, int height, const std::string& name);

}  // namespace eng
