#pragma once
// Reads the cross-promotion service's reply: a JSON object with the icons'
// base address "url" and the games in "list", each with its name "nm",
// description "ds", icon path "ic" and store id "id". All six are required;
// other members are ignored; each value is taken as text.
#include <optional>
#include <string>
#include <vector>

namespace game {

struct PromoEntry {
  std::string name, description, icon, id;
};

struct PromoReply {
  std::string url;
  std::vector<PromoEntry> list;
};

// The reply, or nullopt with *why set when the text is not in the reply format.
// Bytes that are not UTF-8 are read as U+FFFD, so any name can be shown.
std::optional<PromoReply> readPromoReply(const std::string& text, std::string* why);

}  // namespace game
