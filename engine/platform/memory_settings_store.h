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
  int getInt(std::string_view key, int defaultValue = 0) const override;
  std::string getString(std::string_view key, std::string_view defaultValue = "") const override;
  bool setInt(std::string_view key, int value) override;
  bool setString(std::string_view key, std::string_view value) override;
  bool deleteKey(std::string_view key) override;
  bool hasKey(std::string_view key) const override;
  bool persistent() const override { return false; }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
};

}  // namespace eng
