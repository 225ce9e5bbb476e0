#pragma once
// Rasters of sprite art by (file, raster size), kept under a memory budget.
// Value is what a back end draws with (a surface, or a renderer texture made
// from it). A file that cannot be loaded is logged once and then skipped.
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/raster/lru_cache.h"
#include "engine/sdl/image_loader.h"
#include "engine/sdl/text_raster.h"

namespace eng::sdl {

template <class Value>
class SpriteCache {
 public:
  // Turns a loaded surface into a Value and tells its cost in bytes; false when it cannot.
  using Make = std::function<bool(SurfacePtr, Value& out, size_t& cost)>;

  SpriteCache(size_t budgetBytes, Make make) : cache_(budgetBytes), make_(std::move(make)) {}

  // The raster of sprite seen at `seen` output pixels; null when it cannot be had.
  Value* get(const Sprite& sprite, Vec2 seen) {
    Key key{sprite.file, rasterSizeFor(sprite, seen)};
    if (Value* v = cache_.find(key)) return v;
    if (failed_.count(sprite.file)) return nullptr;
    std::string error;
    SurfacePtr surface = loadImage(sprite, key.size, &error);
    return keep(key, sprite, std::move(surface), error);
  }

  // Loads, side by side on threads of their own, the rasters of these sprites
  // that get() would load one after another (a frame full of art not seen
  // yet: the first one, or one after a resize), and keeps them as get() does.
  void prefetch(const std::vector<std::pair<SpriteRef, Vec2>>& wanted) {
    struct Job {
      Key key;
      const Sprite* sprite;
      SurfacePtr surface;
      std::string error;
    };
    std::vector<Job> jobs;
    std::set<Key> queued;
    for (const auto& [sprite, seen] : wanted) {
      if (!sprite || failed_.count(sprite->file)) continue;
      Key key{sprite->file, rasterSizeFor(*sprite, seen)};
      if (cache_.contains(key) || !queued.insert(key).second) continue;
      jobs.push_back({key, sprite.get(), nullptr, {}});
    }
    if (jobs.size() < 2) return;  // nothing to do side by side
    std::atomic<size_t> next{0};
    auto work = [&] {
      for (size_t i; (i = next++) < jobs.size();)
        jobs[i].surface = loadImage(*jobs[i].sprite, jobs[i].key.size, &jobs[i].error);
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    const size_t helpers = 0;  // a page without threads loads it all itself
#else
    const size_t helpers = std::min<size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency())) - 1;
#endif
    std::vector<std::thread> threads;
    try {
      for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had: this one does the rest.
    }
    work();
    for (auto& t : threads) t.join();
    for (Job& job : jobs)  // a file that failed at one size is skipped at the others, as get() skips it
      if (!failed_.count(job.sprite->file)) keep(job.key, *job.sprite, std::move(job.surface), job.error);
  }

  void clear() { cache_.clear(); }
  size_t size() const { return cache_.size(); }
  size_t bytes() const { return cache_.cost(); }
  size_t evictions() const { return cache_.evictions(); }
  // How many times art was loaded or rasterised (cache misses).
  size_t rasterisations() const { return rasterisations_; }

 private:
  struct Key {
    std::string file;
    RasterSize size;
    bool operator<(const Key& o) const {  // no <=> for strings in the web build's library
      return std::tie(file, size.width, size.height) < std::tie(o.file, o.size.width, o.size.height);
    }
  };
  // Keeps a loaded raster (counted as a rasterisation), or notes and logs the failure.
  Value* keep(const Key& key, const Sprite& sprite, SurfacePtr surface, const std::string& error) {
    ++rasterisations_;
    Value value{};
    size_t cost = 0;
    if (!surface || !make_(std::move(surface), value, cost)) {
      failed_.insert(sprite.file);
      log::warn("sprite \"", sprite.path, "\": cannot load ", sprite.file, " (", error.empty() ? "no texture" : error,
                "); it is not drawn");
      return nullptr;
    }
    return &cache_.insert(key, std::move(value), cost);
  }
  raster::LruCache<Key, Value> cache_;
  Make make_;
  std::set<std::string> failed_;
  size_t rasterisations_ = 0;
};

// Rendered text by TextKey under a memory budget, made the same way.
template <class Value>
class TextCache {
 public:
  using Make = std::function<bool(SurfacePtr, Value& out, size_t& cost)>;
  TextCache(size_t budgetBytes, Make make) : cache_(budgetBytes), make_(std::move(make)) {}

  // The raster of key: the one kept, else one made from render(key).
  template <class Render>
  Value* get(const TextKey& key, Render&& render) {
    return get(key, render, [](const TextKey&, Value&, size_t&) { return false; });
  }
  // The same, but before rendering anew the raster of a text of the same style
  // drawn lately is offered to renew(was, value, cost), which may draw it
  // again as key (a score that ticks over keeps its raster): it is then kept
  // as key's, and `was` is no longer kept.
  template <class Render, class Renew>
  Value* get(const TextKey& key, Render&& render, Renew&& renew) {
    if (Value* v = cache_.find(key)) return v;
    ++renders_;
    Value* made = renewed(key, renew);
    if (!made) {
      SurfacePtr surface = render(key);
      Value value{};
      size_t cost = 0;
      if (!surface || !make_(std::move(surface), value, cost)) return nullptr;
      made = &cache_.insert(key, std::move(value), cost);
    }
    remember(key);
    return made;
  }

  void clear() { cache_.clear(); }
  size_t size() const { return cache_.size(); }
  // How many rasters were drawn, anew or over one kept.
  size_t renders() const { return renders_; }
  // How many of them were drawn over one kept.
  size_t renewals() const { return renewals_; }

  // How many recently drawn keys are offered to be renewed.
  static constexpr size_t kRecent = 8;

 private:
  static bool sameStyle(const TextKey& a, const TextKey& b) {
    return a.sizePx == b.sizePx && a.bold == b.bold && a.fill == b.fill && a.outline == b.outline &&
           a.outlinePx == b.outlinePx && a.wrapWidth == b.wrapWidth && a.align == b.align;
  }
  template <class Renew>
  Value* renewed(const TextKey& key, Renew& renew) {
    for (const TextKey& was : recent_) {
      if (!sameStyle(was, key)) continue;
      Value* v = cache_.find(was);
      size_t cost = 0;
      if (!v || !renew(was, *v, cost)) continue;
      Value value = std::move(*v);
      cache_.erase(was);
      ++renewals_;
      return &cache_.insert(key, std::move(value), cost);
    }
    return nullptr;
  }
  // key, first among the recent ones, in the place of one of its style.
  void remember(const TextKey& key) {
    auto same = std::find_if(recent_.begin(), recent_.end(), [&](const TextKey& k) { return sameStyle(k, key); });
    if (same == recent_.end() && recent_.size() >= kRecent) same = recent_.end() - 1;
    if (same != recent_.end()) recent_.erase(same);
    recent_.insert(recent_.begin(), key);
  }

  raster::LruCache<TextKey, Value> cache_;
  Make make_;
  size_t renders_ = 0, renewals_ = 0;
  std::vector<TextKey> recent_;  // most recently drawn first, one a style
};

}  // namespace eng::sdl
