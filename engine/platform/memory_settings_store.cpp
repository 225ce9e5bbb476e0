/*
 * Serves the settings interface from one map of keys to an int or a string. Each operation holds
 * the same mutex for its whole body, so reading a value and storing a new one is a single step to
 * other threads. A typed read that finds the other type answers with the default, as if the key
 * were absent. The single writes report true even when they leave the map as it was.
 */
#include "engine/platform/memory_settings_store.h"

#include <algorithm>
#include <climits>

namespace eng {

int MemorySettingsStore::getInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

std::string MemorySettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

bool MemorySettingsStore::setInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), value);
  return true;
}

bool MemorySettingsStore::setString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), std::string(value));
  return true;
}

bool MemorySettingsStore::addInts(std::span<const IntChange> changes) {
  constexpr std::int64_t kBound = std::int64_t(1) << 40;  // no sum of a delta and an int overflows
  std::lock_guard lock(mutex_);
  for (const IntChange& c : changes) {
    auto it = values_.find(c.key);
    const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    // The delta is clamped before the addition and the sum after it, so 2147483640 plus 10 is
    // stored as 2147483647. An absent key or a text counts as 0, and a key listed twice adds up
    // because each round reads the map again.
    const std::int64_t sum = std::clamp<std::int64_t>(
        std::int64_t(v ? *v : 0) + std::clamp<std::int64_t>(c.delta, -kBound, kBound), INT_MIN, INT_MAX);
    values_.insert_or_assign(std::string(c.key), int(sum));
  }
  return true;
}

bool MemorySettingsStore::raiseInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  if (!v || *v < value) values_.insert_or_assign(std::string(key), value);
  return true;
}

bool MemorySettingsStore::setIntUnless(std::string_view key, int value, std::string_view guard, int atMost) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(guard);
  const int* g = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  // An absent or text guard does not stop the write; only an integer above atMost does.
  if (!g || *g <= atMost) values_.insert_or_assign(std::string(key), value);
  return true;
}

bool MemorySettingsStore::deleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  return true;
}

bool MemorySettingsStore::hasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

StepOutcome MemorySettingsStore::transact(const StepDecision& decide) {
  // The lock stays held while decide runs, so decide must reach values through tx: calling this
  // store from inside it would lock a non-recursive mutex twice.
  std::lock_guard lock(mutex_);
  SettingsTransaction tx([this](std::string_view key) {
    using Stored = SettingsTransaction::Stored;
    auto it = values_.find(key);
    if (it == values_.end()) return Stored{};
    if (const int* v = std::get_if<int>(&it->second)) return Stored{Stored::Kind::Int, *v, {}};
    return Stored{Stored::Kind::Text, 0, std::get<std::string>(it->second)};
  });
  // The writes are still only in tx here, so a declined step leaves the map untouched.
  if (!decide(tx)) return StepOutcome::Declined;
  for (const auto& [key, write] : tx.writes()) {
    if (!write)
      values_.erase(key);
    else
      values_.insert_or_assign(key, *write);
  }
  return StepOutcome::Done;
}

}  // namespace eng
