/*
 * Connects the shared hide-show list to registrations announced while the level runs. Start
 * subscribes, lists the children already present and applies their states before the base class
 * starts; OnDestroy ends the subscription.
 */
#include "game/culling/NonStaticHideShowLOD.h"

#include <algorithm>
#include <functional>

#include "game/world/UpdateCheckListListener.h"

void NonStaticHideShowLOD::Start() {
  if (updateCheckListListener) {
    // A callback holding only `this` is copied without a heap block at every announcement.
    subscription_ = updateCheckListListener->OnUpdateNonStaticOptimize.Subscribe(
        std::function<void(int32_t, engine::Transform*)>(
            [this](int32_t action, engine::Transform* t) { UpdateListOptimize(action, t); }));
    // The listener actually subscribed to is remembered apart from the public field, so OnDestroy
    // unsubscribes from that one even if the field has changed since.
    subscribed_ = updateCheckListListener;
  }
  intializeChildForList();
  FirstToggle();
  GeneralLODListCheck::Start();
}

void NonStaticHideShowLOD::OnDestroy() {
  if (subscribed_) subscribed_->OnUpdateNonStaticOptimize.Unsubscribe(subscription_);
  subscribed_ = nullptr;
}

void NonStaticHideShowLOD::UpdateListOptimize(int32_t action, engine::Transform* needUpdate) {
  didListChange = true;
  if (action == UpdateCheckListListener::kDespawned) {
    auto it =
        std::find_if(listToOptimize.begin(), listToOptimize.end(),
                     [needUpdate](const Item& item) { return item.Item2.get() == needUpdate; });
    if (it == listToOptimize.end()) return;
    // Read before the erase, which invalidates the iterator.
    const bool hidden = !it->Item1;
    listToOptimize.erase(it);
    if (hidden && needUpdate) ToggleChild(needUpdate, true);
  } else if (action == UpdateCheckListListener::kSpawned && needUpdate) {
    listToOptimize.emplace_back(CheckInsideCameraArea(needUpdate->position()), needUpdate);
  }
}

void NonStaticHideShowLOD::CheckAllObject() {
  // Cleared before the pass, so a registration made while objects are being switched still leaves
  // the flag set afterwards.
  didListChange = false;
  HideShowLODList::CheckAllObject();
}
