#pragma once
// The kept cross-promotion reply.
#include <string>
#include <string_view>

namespace game {

class SavedData {
 public:
  // "JsonDataString", empty when absent.
  static std::string jsonDataString();
  static void setJsonDataString(std::string_view json);
};

}  // namespace game
