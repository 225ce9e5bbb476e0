/*
 * Binds a store card to its children by position and turns a press on either button into a call on
 * the open store. StoreManager runs GetReferance on a new card before filling in picture, price
 * and name through the bound references.
 */
#include "game/economy/store_item_handler.h"

#include "engine/ui/selectable.h"
#include "game/economy/store_manager.h"

namespace game {

namespace {

template <class T>
eng::Ref<T> refOn(eng::GameObject* o) {
  return eng::Ref<T>(o ? o->get<T>() : nullptr);
}

eng::Ref<eng::GameObject> refTo(eng::GameObject* o) { return o ? o->ref() : eng::Ref<eng::GameObject>(); }

}  // namespace

void StoreItemHandler::GetReferance() {
  auto& card = object();
  carImage = refOn<eng::ui::Image>(card.child(0));
  currentUsing = refTo(card.child(1));
  buyButton = refTo(card.child(2));
  selectBtn = refTo(card.child(3));
  carNameText = refOn<eng::ui::Text>(card.child(4));
  auto* priceBox = card.child(2) ? card.child(2)->child(1) : nullptr;
  coinValueText = refOn<eng::ui::Text>(priceBox ? priceBox->child(0) : nullptr);

  // The callbacks hold a Ref and look it up at each press, so a press does nothing once the card
  // is gone.
  eng::Ref<StoreItemHandler> self(this);
  if (auto* b = buyButton.get() ? buyButton->get<eng::ui::Button>() : nullptr)
    b->onClick = [self] {
      if (auto* h = self.get()) h->OnClickedBuy(h->buyButton.get());
    };
  if (auto* b = selectBtn.get() ? selectBtn->get<eng::ui::Button>() : nullptr)
    b->onClick = [self] {
      if (auto* h = self.get()) h->OnClickedSelect(h->selectBtn.get());
    };
}

void StoreItemHandler::OnClickedBuy(eng::GameObject*) {
  auto* store = StoreManager::inst.get();
  if (!store) return;
  // Set before the call: OnBuyButton takes no argument and reads the car from clickedNo.
  store->clickedNo = myNumber;
  store->OnBuyButton();
}

void StoreItemHandler::OnClickedSelect(eng::GameObject*) {
  auto* store = StoreManager::inst.get();
  if (!store) return;
  store->clickedNo = myNumber;
  store->OnSelectButton();
}

}  // namespace game
