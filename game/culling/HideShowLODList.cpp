/*
 * Keeps a list of objects, each paired with the inside/outside state last recorded for it. Filling
 * the list records states without touching the objects, so FirstToggle has to follow to apply
 * them. From then on CheckAllObject switches an object only when its measured state differs from
 * the recorded one.
 */
#include "game/culling/HideShowLODList.h"

#include <cstddef>

void HideShowLODList::intializeChildForList() {
  engine::Vector3 centre;
  const bool hasCentre = AreaCentre(centre);
  // With no centre to measure from, every child is recorded as inside, so FirstToggle shows it.
  for (engine::Transform* child : transform()->children())
    listToOptimize.emplace_back(!hasCentre || Inside(centre, child->position()), child);
}

void HideShowLODList::FirstToggle() {
  for (size_t i = 0; i < listToOptimize.size(); ++i) {
    const Item& item = listToOptimize[i];
    if (engine::Transform* t = item.Item2.get()) ToggleChild(t, item.Item1);
  }
}

void HideShowLODList::CheckAllObject() {
  engine::Vector3 centre;
  if (!AreaCentre(centre)) return;
  for (size_t i = 0; i < listToOptimize.size();) {
    Item& item = listToOptimize[i];
    engine::Transform* t = item.Item2.get();
    if (!t) {  // destroyed since it was registered
      // The next item slides into index i, so i must not advance here.
      listToOptimize.erase(listToOptimize.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const bool inside = Inside(centre, t->position());
    if (inside != item.Item1) {
      item.Item1 = inside;  // before the switch: it may register objects and move the list
      ToggleChild(t, inside);
    }
    ++i;
  }
}

void HideShowLODList::ToggleChild(engine::Transform* transformParent, bool toggleOption) {
  switch_.switchColliders = SwitchesColliders();
  switch_.Apply(transformParent, toggleOption);
}
