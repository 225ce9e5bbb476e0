/*
 * Reads a reply whole or not at all: the first thing that does not fit ends the reading with a
 * reason. readPromoReply checks the root, the address and the list, then goes through the entries
 * in order. textMember does the lookups and puts the caller's position text before its reason. An
 * empty list is still a valid reply.
 */
#include "game/promo/promo_reply.h"

#include <nlohmann/json.hpp>

#include "engine/core/utf8.h"

namespace game {
namespace {

using nlohmann::json;

// A member as text: strings as they are, numbers and true/false as written.
std::optional<std::string> textMember(const json& object, const char* name, std::string* why,
                                      const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) {
    *why = where + "has no \"" + name + "\"";
    return std::nullopt;
  }
  if (it->is_string()) return it->get<std::string>();
  // 12 becomes "12" and true becomes "true"; null, arrays and objects are refused below.
  if (it->is_number() || it->is_boolean()) return it->dump();
  *why = where + "\"" + name + "\" is not text";
  return std::nullopt;
}

}  // namespace

std::optional<PromoReply> readPromoReply(const std::string& text, std::string* why) {
  std::string ignored;
  // The code below and textMember write through why without a check, so it must never be null from
  // here on.
  if (!why) why = &ignored;
  // The last argument turns exceptions off; bad input gives a discarded value instead.
  json root = json::parse(eng::utf8::sanitize(text), nullptr, false);
  if (root.is_discarded()) {
    *why = text.empty() ? "the text is empty" : "the text is not JSON";
    return std::nullopt;
  }
  if (!root.is_object()) {
    *why = "the reply is not a JSON object";
    return std::nullopt;
  }
  PromoReply reply;
  auto url = textMember(root, "url", why, "the reply ");
  if (!url) return std::nullopt;
  reply.url = *url;
  auto list = root.find("list");
  if (list == root.end() || !list->is_array()) {
    *why = list == root.end() ? "the reply has no \"list\"" : "the reply's \"list\" is not a list";
    return std::nullopt;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const json& e = (*list)[i];
    std::string where = "entry " + std::to_string(i) + " ";
    if (!e.is_object()) {
      *why = where + "is not an object";
      return std::nullopt;
    }
    // A lookup runs only if the one before it succeeded, so *why names the first bad member and a
    // set id means that all four are set.
    auto nm = textMember(e, "nm", why, where), ds = nm ? textMember(e, "ds", why, where) : std::nullopt,
         ic = ds ? textMember(e, "ic", why, where) : std::nullopt,
         id = ic ? textMember(e, "id", why, where) : std::nullopt;
    if (!id) return std::nullopt;
    reply.list.push_back({*nm, *ds, *ic, *id});
  }
  return reply;
}

}  // namespace game
