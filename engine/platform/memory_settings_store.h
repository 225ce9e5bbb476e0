#pragma once
// A settings store that keeps values for this process only.
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/settings_store.h"

namespace eng {

// Keeps values for this process only: the fallback before a data directory is
// opened, or when no file can be made there.
class MemorySettingsStore final : public SettingsStore {
 public:
  // problem: why nothing is saved, when a data directory was meant to hold the
  // values but none could be had; empty for a store that is meant to forget.
  explicit MemorySettingsStore(std::string problem = {}) : problem_(std::move(problem)) {}

  int getInt(std::string_view key, int defaultValue = 0) const override;
  std::string getString(std::string_view key, std::string_view defaultValue = "") const override;
  bool setInt(std::string_view key, int value) override;
  bool setString(std::string_view key, std::string_view value) override;
  bool deleteKey(std::string_view key) override;
  bool addInts(std::span<const IntChange> changes) override;
  bool raiseInt(std::string_view key, int value) override;
  bool setIntUnless(std::string_view key, int value, std::string_view guard, int atMost) override;
  bool hasKey(std::string_view key) const override;
  // Runs the step on the values in memory.
  StepOutcome transact(const StepDecision& decide) override;
  bool persistent() const override { return false; }
  std::string saveProblem() const override { return problem_; }

 private:
  std::string problem_;
  mutable std::mutex mutex_;
  std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
};

}  // namespace eng
