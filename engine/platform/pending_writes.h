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
#include <utility>

namespace eng {

struct PendingChange {
  enum class Kind {
    SetInt,   // the key holds number
    SetText,  // the key holds text
    Delete,   // the key is gone
    Add,      // number is added to the stored integer (absent or text: 0)
    Raise,    // the key holds number unless it already holds a greater integer
    // the key holds number unless key `guard` holds an integer greater than
    // guardAtMost; then it keeps what it holds
    SetIntUnless,
  };
  PendingChange(Kind k, std::int64_t n = 0, std::string t = {}) : kind(k), number(n), text(std::move(t)) {}
  Kind kind;
  std::int64_t number = 0;
  std::string text;
  std::string guard;             // SetIntUnless: the key that may stop it
  std::int64_t guardAtMost = 0;  // and the most it may hold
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
  // value, unless guard holds an integer greater than atMost when it is
  // written. Replaces an earlier change of key, as setInt does; an Add or a
  // Raise after it folds into value.
  void setIntUnless(std::string_view key, int value, std::string_view guard, int atMost);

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
  // The change of key as reads see it: null for none, or for a SetIntUnless
  // whose guard, as memory holds it over stored, stops it.
  const PendingChange* shown(std::string_view key, const StoredInt& stored) const;
  bool empty() const { return changes_.empty(); }
  size_t size() const { return changes_.size(); }
  void clear() { changes_.clear(); }
  const std::map<std::string, PendingChange, std::less<>>& changes() const { return changes_; }

  // The integer a key holds once change is applied over stored (nullopt:
  // none); a SetIntUnless counts as applied.
  static std::optional<std::int64_t> intAfter(const PendingChange& change, std::optional<std::int64_t> stored);

 private:
  void put(std::string_view key, PendingChange change);
  std::map<std::string, PendingChange, std::less<>> changes_;
};

}  // namespace eng
