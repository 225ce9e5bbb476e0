/*
 * Merges successive changes of a key into one entry, so that applying that entry gives what
 * applying them in turn would have given. Setting, deleting and guarded setting replace the entry,
 * while adding and raising fold into it, asking the caller for the stored integer only when the
 * two kinds are mixed. A writer takes entries out through written() and, if the write fails after
 * all, gives them back through keepUnder(). Reads go through shown(), which also decides whether a
 * guard hides a change.
 */
#include "engine/platform/pending_writes.h"

#include <algorithm>
#include <climits>

namespace eng {
namespace {

// a + b, sticking at the ends of 64 bits: a delta may be any 64-bit number,
// and a stored integer someone else wrote may sit at either end.
std::int64_t saturatingSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Only two numbers of the same sign can overflow, so the sign of b tells which end was passed.
  return b > 0 ? INT64_MAX : INT64_MIN;
}

// Deltas pile up in 64 bits and are clamped to the stored range when applied;
// kept within a bound far past that range.
std::int64_t boundedSum(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t kBound = std::int64_t(1) << 40;
  return std::clamp<std::int64_t>(saturatingSum(a, b), -kBound, kBound);
}

std::int64_t clampInt(std::int64_t v) { return std::clamp<std::int64_t>(v, INT_MIN, INT_MAX); }

}  // namespace

// Add and Raise give a number even when nothing is stored, which is why add() and raise()
// dereference the result unchecked.
std::optional<std::int64_t> PendingWrites::intAfter(const PendingChange& c, std::optional<std::int64_t> stored) {
  switch (c.kind) {
    case PendingChange::Kind::SetInt:
    case PendingChange::Kind::SetIntUnless:
      return c.number;
    case PendingChange::Kind::SetText:
    case PendingChange::Kind::Delete:
      return std::nullopt;
    case PendingChange::Kind::Add:
      return clampInt(saturatingSum(stored.value_or(0), c.number));
    case PendingChange::Kind::Raise:
      return stored && *stored >= c.number ? *stored : c.number;
  }
  return std::nullopt;
}

void PendingWrites::put(std::string_view key, PendingChange change) {
  changes_.insert_or_assign(std::string(key), std::move(change));
}

void PendingWrites::setInt(std::string_view key, int value) { put(key, {PendingChange::Kind::SetInt, value, {}}); }

void PendingWrites::setText(std::string_view key, std::string_view value) {
  put(key, {PendingChange::Kind::SetText, 0, std::string(value)});
}

void PendingWrites::remove(std::string_view key) { put(key, {PendingChange::Kind::Delete, 0, {}}); }

void PendingWrites::add(std::string_view key, std::int64_t delta, const StoredInt& stored) {
  auto it = changes_.find(key);
  if (it == changes_.end()) return put(key, {PendingChange::Kind::Add, boundedSum(0, delta), {}});
  PendingChange& c = it->second;
  switch (c.kind) {
    case PendingChange::Kind::Add:
      c.number = boundedSum(c.number, delta);
      return;
    case PendingChange::Kind::SetInt:
    case PendingChange::Kind::SetIntUnless:
      // Only the number changes, so a SetIntUnless keeps its kind and guard: if the guard stops
      // it, the added amount is dropped with it.
      c.number = clampInt(saturatingSum(c.number, delta));
      return;
    case PendingChange::Kind::SetText:
    case PendingChange::Kind::Delete:
      // The text or deletion comes first and leaves no integer, so the sum starts from 0 whatever
      // is stored.
      c = {PendingChange::Kind::SetInt, clampInt(delta), {}};
      return;
    case PendingChange::Kind::Raise:
      // The result depends on the stored value: a raise to 10 followed by adding 5 becomes 15 over
      // a stored 7, but 17 over a stored 12.
      c = {PendingChange::Kind::SetInt, clampInt(saturatingSum(*intAfter(c, stored(key)), delta)), {}};
      return;
  }
}

void PendingWrites::raise(std::string_view key, int value, const StoredInt& stored) {
  auto it = changes_.find(key);
  if (it == changes_.end()) return put(key, {PendingChange::Kind::Raise, value, {}});
  PendingChange& c = it->second;
  switch (c.kind) {
    case PendingChange::Kind::Raise:
    case PendingChange::Kind::SetInt:
    case PendingChange::Kind::SetIntUnless:
      c.number = std::max<std::int64_t>(c.number, value);
      return;
    case PendingChange::Kind::SetText:
    case PendingChange::Kind::Delete:
      c = {PendingChange::Kind::SetInt, value, {}};
      return;
    case PendingChange::Kind::Add:
      // Adding 3 over a stored 4 gives 7, so a later raise to 10 becomes SetInt 10 and a raise to
      // 5 becomes SetInt 7.
      c = {PendingChange::Kind::SetInt, std::max<std::int64_t>(*intAfter(c, stored(key)), value), {}};
      return;
  }
}

void PendingWrites::setIntUnless(std::string_view key, int value, std::string_view guard, int atMost) {
  PendingChange change(PendingChange::Kind::SetIntUnless, value);
  change.guard = guard;
  change.guardAtMost = atMost;
  put(key, std::move(change));
}

void PendingWrites::written(std::string_view key, const PendingChange& change, bool changedSince) {
  auto it = changes_.find(key);
  if (it == changes_.end()) return;
  if (!changedSince) {
    changes_.erase(it);
    return;
  }
  PendingChange& now = it->second;
  if (now.kind == PendingChange::Kind::Add && change.kind == PendingChange::Kind::Add) {
    // If 5 was taken for writing and 2 more were added meanwhile, the entry holds 7 and must drop
    // to 2, or the 5 would be added to the file twice.
    now.number = boundedSum(now.number, -change.number);
    if (now.number == 0) changes_.erase(it);
  }
}

void PendingWrites::keepUnder(std::string_view key, const PendingChange& earlier, const StoredInt& stored) {
  auto it = changes_.find(key);
  if (it == changes_.end()) return put(key, earlier);
  // A copy is needed because put() below overwrites the entry that the iterator points to.
  const PendingChange later = it->second;
  if (later.kind == PendingChange::Kind::Add) {
    // The earlier change goes in first so that add() folds the later one onto it: an earlier
    // SetInt 5 and a later Add 2 end as SetInt 7.
    put(key, earlier);
    add(key, later.number, stored);
  } else if (later.kind == PendingChange::Kind::Raise) {
    put(key, earlier);
    raise(key, int(later.number), stored);
  }
}

const PendingChange* PendingWrites::find(std::string_view key) const {
  auto it = changes_.find(key);
  return it == changes_.end() ? nullptr : &it->second;
}

const PendingChange* PendingWrites::shown(std::string_view key, const StoredInt& stored) const {
  const PendingChange* c = find(key);
  if (!c || c->kind != PendingChange::Kind::SetIntUnless) return c;
  const PendingChange* g = find(c->guard);
  // A pending change of the guard counts before it is written: with 3 stored, Add 4 pending and a
  // limit of 5, the guard is 7 and the change is hidden.
  const std::optional<std::int64_t> guard = g ? intAfter(*g, stored(c->guard)) : stored(c->guard);
  return guard && *guard > c->guardAtMost ? nullptr : c;
}

}  // namespace eng
