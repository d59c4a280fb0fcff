#pragma once
// A pair of values, as the culling lists keep them: whether the object is shown and the object.
#include <utility>

template <class T1, class T2>
class CheckItem {
 public:
  CheckItem(T1 item1, T2 item2) : Item1(std::move(item1)), Item2(std::move(item2)) {}
  T1 Item1;
  T2 Item2;
};
