#pragma once
// The app store's details page of an app: <host>/store/apps/details?id=<app id>.
#include <string>

namespace game {

// The store's address: a setting, empty until content/register.cpp sets the game's own.
std::string& storeHost();
// The details-page URL, with the identifier URL-encoded.
std::string storeDetailsUrl(const std::string& appId);

}  // namespace game
