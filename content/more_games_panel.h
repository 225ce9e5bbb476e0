#pragma once
// The more-games panel and its list entry, registered under their resource paths.
#include <optional>
#include <string>

namespace content {

void registerMoreGamesTemplates();
// The service address the panel asks (none: the game's own service).
void setPromoServiceUrl(std::optional<std::string> url);

}  // namespace content
