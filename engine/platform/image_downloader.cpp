/*
 * Fetches one picture for a caller, from a folder of cached files or over HTTP, and answers with a
 * texture or null. load() stores the job in members, works out the cache file and either answers
 * from it or calls download(); the reply comes back to downloaded(), which retries, caches and
 * answers. An empty file_ means "do not cache" throughout. Because the job lives in members, one
 * object carries one load at a time, and a second load() before the answer replaces the first
 * one's details.
 */
#include "engine/platform/image_downloader.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/platform/data_path.h"
#include "engine/platform/picture_check.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

// Every line the loader logs goes out through here, escaped as a whole: the
// address, the names and the reasons in it may all come from a reply.
template <class... A>
void warn(const A&... parts) {
  log::warn(log::outside(log::concat(parts...), 1000));
}

// Accepts a single path component only, so joining it to the cache directory cannot lead to
// another folder: "a/b" and ".." are refused, "a.b" passes.
bool isPlainName(const std::string& n) {
  return !n.empty() && n != "." && n != ".." && n.find_first_of("/\\") == std::string::npos &&
         n.find('\0') == std::string::npos;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Written beside the target and renamed over it, so a crash never leaves half a picture.
bool writeAtomically(const fs::path& p, const std::string& bytes, std::string* why) {
  fs::path part = p;
  part += ".part";
  {
    // The inner block closes the file before the rename, and the explicit flush brings out write
    // errors, such as a full disk, that buffering would otherwise hide until the destructor.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      *why = "cannot write " + part.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(part, p, ec);
  if (ec) {
    *why = "cannot move " + part.string() + " into place: " + ec.message();
    fs::remove(part, ec);
    return false;
  }
  return true;
}

int fileCount(const fs::path& folder) {
  std::error_code ec;
  int n = 0;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    n += it->is_regular_file(ec);
  return n;
}

}  // namespace

SpriteRef pictureTexture(std::string bytes, int width, int height, const std::string& name) {
  static std::atomic<unsigned long long> serial{0};
  auto s = std::make_shared<Sprite>();
  s->path = name;
  // Unique per texture: a back end that keeps rasters by file never shows an older picture.
  s->file = "memory:" + std::to_string(++serial) + ":" + name;
  s->width = static_cast<float>(width);
  s->height = static_cast<float>(height);
  s->bytes = std::make_shared<const std::string>(std::move(bytes));
  return s;
}

std::shared_ptr<ImageDownloader> ImageDownloader::create(HttpClient& http, int maxCachedFiles,
                                                         std::filesystem::path directory, std::string name) {
  // Creation goes through a shared_ptr because download() calls shared_from_this(), which needs
  // one to own the object already.
  return std::shared_ptr<ImageDownloader>(
      new ImageDownloader(http, maxCachedFiles, std::move(directory), std::move(name)));
}

ImageDownloader::ImageDownloader(HttpClient& http, int maxCachedFiles, std::filesystem::path directory,
                                 std::string name)
    : http_(http),
      maxCachedFiles_(std::max(1, maxCachedFiles)),
      directory_(std::move(directory)),
      name_(std::move(name)) {
  // When there is no persistent directory either, directory_ stays empty and load() skips the
  // cache without a warning.
  if (directory_.empty())
    if (auto dir = persistentDataPath()) directory_ = *dir;
}

// Deletes the files with the oldest write times until keep remain, counting spare among them but
// never deleting it. With keep 10, a spare and 12 other files, room is 9 and the 3 oldest go. The
// early return also keeps the unsigned subtraction in the loop from wrapping.
void ImageDownloader::evictOldest(const fs::path& folder, int keep, const fs::path& spare) const {
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && it->path() != spare) files.emplace_back(it->last_write_time(ec), it->path());
  size_t room = static_cast<size_t>(std::max(0, keep - (spare.empty() ? 0 : 1)));
  if (files.size() <= room) return;
  std::sort(files.begin(), files.end());
  for (size_t i = 0; i < files.size() - room; ++i) fs::remove(files[i].second, ec);
}

// A usable cached picture is answered before load() returns; otherwise done runs later, from the
// HTTP client's poll, so callers must cope with both. retries counts extra attempts: 2 allows up
// to three requests, and a negative value counts as 0.
void ImageDownloader::load(int index, const std::string& url, const std::string& fileName,
                           const std::string& folderName, ImageCacheMode mode, Completion done, int retries,
                           double timeoutSeconds) {
  index_ = index;
  url_ = url;
  mode_ = mode;
  done_ = std::move(done);
  timeout_ = timeoutSeconds;
  file_.clear();
  if (!isPlainName(fileName) || !isPlainName(folderName)) {
    warn(name_, ": \"", folderName, "/", fileName, "\" is not a plain cache name; the picture is not cached");
  } else if (!directory_.empty()) {
    fs::path folder = directory_ / folderName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
      warn(name_, ": cannot create ", folder.string(), " (", ec.message(), "); the picture is not cached");
    } else {
      // A full folder makes room first, down to one fewer than the most.
      if (fileCount(folder) >= maxCachedFiles_) evictOldest(folder, maxCachedFiles_ - 1, {});
      file_ = folder / (fileName + ".png");
    }
  }

  std::error_code ec;
  // Only UseCached reads the file. Other modes go straight to the download, and downloaded() still
  // stores the result unless the mode is NoCache.
  if (mode_ == ImageCacheMode::UseCached && !file_.empty() && fs::is_regular_file(file_, ec)) {
    std::string bytes = readAll(file_);
    std::string why;
    if (auto size = checkPicture(bytes, kMaxPictureSide, &why)) {
      answer(pictureTexture(std::move(bytes), size->width, size->height, url_));
      return;
    }
    // A bad file must not stand in for the picture for ever: drop it and fetch again.
    warn(name_, ": the cached ", file_.string(), " is not a picture (", why, "); downloading it again");
    fs::remove(file_, ec);
  }
  download(std::max(0, retries));
}

void ImageDownloader::download(int retriesLeft) {
  HttpOptions options;
  options.timeoutSeconds = timeout_;
  auto self = shared_from_this();
  // The captured self keeps this object alive until the reply arrives, even if the caller lets go
  // of it. The returned request is dropped on purpose: having a completion is enough to stop the
  // client from abandoning the transfer.
  http_.get(url_, options, [self, retriesLeft](const HttpRequest& r) { self->downloaded(r, retriesLeft); });
}

void ImageDownloader::downloaded(const HttpRequest& r, int retriesLeft) {
  std::string why;
  std::optional<PictureSize> size;
  if (r.failed())
    why = r.error();
  else if (r.status() < 200 || r.status() > 299)
    why = "the server answered " + std::to_string(r.status());
  else
    size = checkPicture(r.body(), kMaxPictureSide, &why);
  // A failed transfer, a status outside 200 to 299 and a body that is not an acceptable picture
  // all end here and use up a retry alike. With one retry left, a second failure answers null.
  if (!size) {
    warn(name_, ": no picture from ", url_.substr(0, 200), ": ", why);
    if (retriesLeft > 0) return download(retriesLeft - 1);
    return answer(nullptr);
  }
  // The cache is a side benefit: if writing fails, the reason is logged and the picture is
  // answered all the same.
  if (mode_ != ImageCacheMode::NoCache && !file_.empty()) {
    if (writeAtomically(file_, r.body(), &why))
      evictOldest(file_.parent_path(), maxCachedFiles_, file_);  // loads that overlapped may have overfilled it
    else
      warn(name_, ": ", why, "; the picture is shown but not cached");
  }
  answer(pictureTexture(r.body(), size->width, size->height, url_));
}

void ImageDownloader::answer(SpriteRef texture) {
  // The callback is moved out before it runs, so it may call load() on this object again and store
  // a new one. Callers of answer() return straight after it and touch no members.
  if (auto done = std::move(done_)) done(std::move(texture), index_);
}

}  // namespace eng
