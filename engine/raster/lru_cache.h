#pragma once
// A map that keeps its total cost (bytes of pixels) under a budget by dropping
// the least recently used entries. Used for rasterised sprites and text, which
// are cheap to make again but too many to keep for ever.
#include <cstddef>
#include <list>
#include <map>
#include <utility>

namespace eng::raster {

template <class Key, class Value>
class LruCache {
 public:
  explicit LruCache(size_t budget) : budget_(budget) {}

  // The entry for key, marked as just used; null when absent.
  Value* find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->value;
  }

  // Stores value (replacing an entry with the same key) and drops the least
  // recently used entries while the total is over budget. The new entry itself
  // always stays, even when it alone is over budget.
  Value& insert(const Key& key, Value value, size_t cost) {
    erase(key);
    order_.push_front(Entry{key, std::move(value), cost});
    index_.emplace(key, order_.begin());
    total_ += cost;
    while (total_ > budget_ && order_.size() > 1) {
      ++evictions_;
      erase(order_.back().key);
    }
    return order_.front().value;
  }

  void erase(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    total_ -= it->second->cost;
    order_.erase(it->second);
    index_.erase(it);
  }

  void clear() {
    index_.clear();
    order_.clear();
    total_ = 0;
  }

  size_t size() const { return index_.size(); }
  size_t cost() const { return total_; }
  size_t budget() const { return budget_; }
  size_t evictions() const { return evictions_; }
  bool contains(const Key& key) const { return index_.count(key) != 0; }

 private:
  struct Entry {
    Key key;
    Value value;
    size_t cost;
  };
  size_t budget_;
  size_t total_ = 0;
  size_t evictions_ = 0;
  std::list<Entry> order_;  // most recently used first
  std::map<Key, typename std::list<Entry>::iterator> index_;
};

}  // namespace eng::raster
