#pragma once
// Changes to the settings that the file has not taken yet (it is busy, full or
// read-only): one merged change per key, so that however long the file refuses,
// what is kept stays as small as the set of keys, and reads can see through it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct PendingChange {
  enum class Kind {
    SetInt,   // the key holds number
    SetText,  // the key holds text
    Delete,   // the key is gone
    Add,      // number is added to the stored integer (absent or text: 0)
    Raise,    // the key holds number unless it already holds a greater integer
  };
  Kind kind;
  std::int64_t number = 0;
  std::string text;
};

class PendingWrites {
 public:
  // The stored integer of a key, nullopt when it has none (absent, text, odd row).
  using StoredInt = std::function<std::optional<std::int64_t>(std::string_view key)>;

  void setInt(std::string_view key, int value);
  void setText(std::string_view key, std::string_view value);
  void remove(std::string_view key);
  // An Add or Raise after the other kind on the same key is folded into a
  // SetInt of the value it gives now, read through stored.
  void add(std::string_view key, std::int64_t delta, const StoredInt& stored);
  void raise(std::string_view key, int value, const StoredInt& stored);

  // change of key was written. It leaves the kept changes, unless key changed
  // again since it was taken (changedSince): then a later Add keeps only what
  // was added since, and any other kind stays whole (writing it again gives
  // the same value).
  void written(std::string_view key, const PendingChange& change, bool changedSince);
  // earlier, a change of key taken out as written, is kept again after all
  // (its write failed): beneath the change key holds now, which stands when it
  // sets the value and folds onto earlier when it adds or raises (read through
  // stored, the value beneath earlier).
  void keepUnder(std::string_view key, const PendingChange& earlier, const StoredInt& stored);

  const PendingChange* find(std::string_view key) const;
  bool empty() const { return changes_.empty(); }
  size_t size() const { return changes_.size(); }
  void clear() { changes_.clear(); }
  const std::map<std::string, PendingChange, std::less<>>& changes() const { return changes_; }

  // The integer a key holds once change is applied over stored (nullopt: none).
  static std::optional<std::int64_t> intAfter(const PendingChange& change, std::optional<std::int64_t> stored);

 private:
  void put(std::string_view key, PendingChange change);
  std::map<std::string, PendingChange, std::less<>> changes_;
};

}  // namespace eng
