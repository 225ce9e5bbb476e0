#pragma once
// The app store's details page of an app: <host>/store/apps/details?id=<app id>.
#include <string>

namespace game {

inline constexpr char kAppId[] = "com.tevra.skivo";

// The store's address: a setting, the game's own store unless something sets another.
std::string& storeHost();
// The details-page URL, with the identifier URL-encoded.
std::string storeDetailsUrl(const std::string& appId);

}  // namespace game
