#pragma once
// One conditional step of a settings store (SettingsStore::transact): it reads
// the values as they are in the store at this moment, decides, and what it
// writes is stored only if the step is done. Reads see the step's own writes.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/pending_writes.h"

namespace eng {

// How a conditional step ended.
enum class StepOutcome {
  Done,      // the step decided to write; its writes are stored, or being committed and kept should that fail
  Declined,  // the step decided against it: nothing written
  NotDone,   // the store could not run it now (busy, full, read-only, a read failed): nothing written
};

class SettingsTransaction {
 public:
  // A row as the store holds it.
  struct Stored {
    enum class Kind {
      Absent,
      Int,
      Text,
      Odd,         // present, but of no shape a read trusts: reads yield the default
      Unreadable,  // the read failed: the step is not done, whatever it decides
    };
    Kind kind = Kind::Absent;
    std::int64_t number = 0;
    std::string text;
  };
  using Reader = std::function<Stored(std::string_view key)>;
  // A write the step made; nullopt deletes the key.
  using Write = std::optional<std::variant<int, std::string>>;

  explicit SettingsTransaction(Reader read) : read_(std::move(read)) {}

  // As the store's reads: the default for an absent key or one of the other
  // type; integers stored outside the 32-bit range read clamped.
  int getInt(std::string_view key, int defaultValue = 0) const;
  std::string getString(std::string_view key, std::string_view defaultValue = "") const;
  bool hasKey(std::string_view key) const;

  void setInt(std::string_view key, int value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  // Adds delta to the key's integer (absent or text: 0), sticking at INT_MIN/INT_MAX.
  void addInt(std::string_view key, std::int64_t delta);
  // As the store's raiseInt and setIntUnless, decided on the values here. A
  // store that keeps the step in memory after reporting it done (its commit
  // failed) keeps these writes by their rule, decided again when it writes
  // them: another copy may have played on meanwhile.
  void raiseInt(std::string_view key, int value);
  void setIntUnless(std::string_view key, int value, std::string_view guard, int atMost);

  // For the store running the step.
  const std::map<std::string, Write, std::less<>>& writes() const { return writes_; }
  // The keys last written by raiseInt or setIntUnless, with the rule of that
  // write (a Raise or a SetIntUnless).
  const std::map<std::string, PendingChange, std::less<>>& rules() const { return rules_; }

 private:
  Stored lookup(std::string_view key) const;
  // A plain write of key follows no rule.
  void forgetRule(std::string_view key);

  Reader read_;
  std::map<std::string, Write, std::less<>> writes_;
  std::map<std::string, PendingChange, std::less<>> rules_;
};

// What a store does with one step: decide runs once, against tx; its answer,
// or a read that failed, says what becomes of the writes.
using StepDecision = std::function<bool(SettingsTransaction& tx)>;

}  // namespace eng
