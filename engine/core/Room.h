#pragma once
// Room for n in a list, growing by at least half again: a list reserved one item at a time (as
// actors are made) or grown by assign (which takes exactly what it is given) then copies only a
// few times, and a steady step that stays under the room allocates nothing.
#include <algorithm>
#include <cstddef>

namespace engine {

template <class List>
void MakeRoom(List& list, size_t n) {
  if (list.capacity() < n) list.reserve(std::max(n, list.capacity() + list.capacity() / 2));
}

}  // namespace engine
