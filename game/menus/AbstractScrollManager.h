#pragma once
// Base of the two list managers: the recycled list view and the row provider it calls.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RecycledListView.h"

class AbstractScrollManager : public engine::Behaviour {
 public:
  engine::Ref<engine::RecycledListView> list;  // set with the scene

  // A filled row view for `index`, or none.
  virtual engine::GameObject* OnGetItemByIndex(engine::RecycledListView& listView, int index) = 0;

 protected:
  // The start-up step; empty here.
  virtual void SetUpList() {}
  void Start() override { SetUpList(); }
  // Hands the list view this manager's provider.
  void InitializeList(int count) {
    if (!list) return;
    engine::Ref<AbstractScrollManager> self(this);
    list->Initialize(count, [self](engine::RecycledListView& view, int index) {
      return self ? self->OnGetItemByIndex(view, index) : nullptr;
    });
  }
};
