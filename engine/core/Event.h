#pragma once
// A multicast list of callbacks. Subscribers pass a bound method of their own object; an
// Unsubscribe with the same object and method removes the first such entry. Raise calls a
// snapshot of the list in subscription order, so handlers may (un)subscribe while it runs.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <typeindex>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  template <class C>
  void Subscribe(C* object, void (C::*method)(Args...)) {
    entries_.push_back(
        Entry{Key::Of(object, method), [object, method](Args... a) { (object->*method)(a...); }});
  }
  template <class C>
  void Unsubscribe(C* object, void (C::*method)(Args...)) {
    Key k = Key::Of(object, method);
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == k; });
    if (it != entries_.end()) entries_.erase(it);
  }
  // A free callback; the returned token removes it.
  int Subscribe(std::function<void(Args...)> fn) {
    Key k;
    k.token = nextToken_++;
    entries_.push_back(Entry{k, std::move(fn)});
    return k.token;
  }
  void Unsubscribe(int token) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.key.token == token; });
    if (it != entries_.end()) entries_.erase(it);
  }
  void Raise(Args... args) const {
    if (entries_.empty()) return;
    std::vector<std::function<void(Args...)>> snapshot;
    snapshot.reserve(entries_.size());
    for (const Entry& e : entries_) snapshot.push_back(e.fn);
    for (auto& fn : snapshot) fn(args...);
  }
  bool HasListeners() const { return !entries_.empty(); }
  int ListenerCount() const { return static_cast<int>(entries_.size()); }
  void Clear() { entries_.clear(); }

 private:
  struct Key {
    const void* object = nullptr;
    const std::type_info* type = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    int token = 0;
    template <class C>
    static Key Of(C* object, void (C::*m)(Args...)) {
      static_assert(sizeof(m) <= 2 * sizeof(void*), "unexpected member pointer size");
      Key k;
      k.object = object;
      k.type = &typeid(C);
      std::memcpy(k.method.data(), &m, sizeof(m));
      return k;
    }
    bool operator==(const Key& o) const {
      return object == o.object && token == o.token &&
             (type == o.type || (type && o.type && *type == *o.type)) && method == o.method;
    }
  };
  struct Entry {
    Key key;
    std::function<void(Args...)> fn;
  };
  std::vector<Entry> entries_;
  int nextToken_ = 1;
};

}  // namespace engine
