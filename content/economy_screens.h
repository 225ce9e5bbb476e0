#pragma once
// The economy's screens, registered under their resource paths: the car store
// ("Prefab/Screen/StoreScreen"), the not-enough-coins dialog
// ("Prefab/Screen/NotEnoughCoin") and the daily wheel ("Prefab/Screen/DailySpin").
#include "engine/core/engine.h"

namespace content {

void registerStoreScreen();
void registerNotEnoughCoinDialog();
void registerDailySpin();

// The card template of the store: one car's picture, name, price and buttons.
eng::GameObject* buildStoreCard(eng::World& w);

}  // namespace content
