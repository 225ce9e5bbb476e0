/*
 * Collects a step's writes in a map laid over the values that read_ supplies, so nothing reaches
 * the store from here. Lookups try that map first, and the conditional writes decide on what they
 * find there. Alongside it, rules_ remembers which pending values came from a raise or a guarded
 * write.
 */
#include "engine/platform/settings_transaction.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace eng {

SettingsTransaction::Stored SettingsTransaction::lookup(std::string_view key) const {
  if (auto it = writes_.find(key); it != writes_.end()) {
    // A key deleted in this step reads as absent without asking read_, which would still report
    // the old row.
    if (!it->second) return {};
    if (const int* v = std::get_if<int>(&*it->second)) return {Stored::Kind::Int, *v, {}};
    return {Stored::Kind::Text, 0, std::get<std::string>(*it->second)};
  }
  return read_(key);
}

int SettingsTransaction::getInt(std::string_view key, int defaultValue) const {
  Stored row = lookup(key);
  return row.kind == Stored::Kind::Int ? int(std::clamp<std::int64_t>(row.number, INT_MIN, INT_MAX)) : defaultValue;
}

std::string SettingsTransaction::getString(std::string_view key, std::string_view defaultValue) const {
  Stored row = lookup(key);
  return row.kind == Stored::Kind::Text ? row.text : std::string(defaultValue);
}

// An Odd row counts as present although both getters yield their default for it; an Unreadable one
// does not.
bool SettingsTransaction::hasKey(std::string_view key) const {
  const Stored::Kind kind = lookup(key).kind;
  return kind == Stored::Kind::Int || kind == Stored::Kind::Text || kind == Stored::Kind::Odd;
}

void SettingsTransaction::setInt(std::string_view key, int value) {
  writes_.insert_or_assign(std::string(key), value);
  forgetRule(key);
}

void SettingsTransaction::setString(std::string_view key, std::string_view value) {
  writes_.insert_or_assign(std::string(key), std::string(value));
  forgetRule(key);
}

void SettingsTransaction::deleteKey(std::string_view key) {
  writes_.insert_or_assign(std::string(key), std::nullopt);
  forgetRule(key);
}

void SettingsTransaction::forgetRule(std::string_view key) {
  if (auto rule = rules_.find(key); rule != rules_.end()) rules_.erase(rule);
}

void SettingsTransaction::raiseInt(std::string_view key, int value) {
  const Stored row = lookup(key);
  // Compares the unclamped number, so a stored 5000000000 is not lowered to INT_MAX.
  if (row.kind == Stored::Kind::Int && row.number >= value) return;  // it holds as much: nothing written
  setInt(key, value);
  // Must follow setInt, which erases the key's rule.
  rules_.insert_or_assign(std::string(key), PendingChange(PendingChange::Kind::Raise, value));
}

void SettingsTransaction::setIntUnless(std::string_view key, int value, std::string_view guard, int atMost) {
  const Stored held = lookup(guard);
  // An absent or text guard lets the write through.
  if (held.kind == Stored::Kind::Int && held.number > atMost) return;
  setInt(key, value);
  PendingChange rule(PendingChange::Kind::SetIntUnless, value);
  rule.guard = guard;
  rule.guardAtMost = atMost;
  rules_.insert_or_assign(std::string(key), std::move(rule));
}

void SettingsTransaction::addInt(std::string_view key, std::int64_t delta) {
  // Bounding delta first keeps the 64-bit sum from overflowing; the result still sticks correctly,
  // as 2147483647 plus 5 stays 2147483647.
  const std::int64_t bounded = std::clamp<std::int64_t>(delta, INT64_MIN / 4, INT64_MAX / 4);
  setInt(key, int(std::clamp<std::int64_t>(std::int64_t(getInt(key, 0)) + bounded, INT_MIN, INT_MAX)));
}

}  // namespace eng
