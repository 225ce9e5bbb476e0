#pragma once
// The economy's screens, registered under their resource paths: the car store
// ("Prefab/Screen/StoreScreen") and the not-enough-coins dialog
// ("Prefab/Screen/NotEnoughCoin").
#include "engine/core/engine.h"

namespace content {

void registerStoreScreen();
void registerNotEnoughCoinDialog();

// The card template of the store: one car's picture, name, price and buttons.
eng::GameObject* buildStoreCard(eng::World& w);

}  // namespace content
