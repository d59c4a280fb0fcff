#pragma once
// A multicast list of callbacks. Subscribers pass a bound method of their own object; an
// Unsubscribe with the same object and method removes the first such entry. Raise calls the
// handlers in subscription order; handlers may (un)subscribe while it runs: one added during a
// raise is first called by the next raise, one removed during a raise is not called again, not
// even later in the same raise. The event may also be destroyed by one of its own handlers.
//
// Connect returns a Connection that ends the subscription when it is destroyed, so a member
// Connection keeps a component's handler exactly as long as the component (or until reset).
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// What a Connection needs of its event, whatever the event's arguments.
class EventCore {
 public:
  virtual ~EventCore() = default;
  virtual void Remove(int id) = 0;
  [[nodiscard]] virtual bool Has(int id) const = 0;
};
}  // namespace detail

// One subscription of one event; move-only. Destroying, resetting or assigning over it removes
// its handler. It may outlive its event (it then has nothing left to remove) and may be reset
// inside a raise, by its own handler too.
class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept
      : core_(std::move(other.core_)), id_(std::exchange(other.id_, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Reset();
      core_ = std::move(other.core_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~Connection() { Reset(); }

  // Ends the subscription now; nothing when it has ended already.
  void Reset() {
    if (std::shared_ptr<detail::EventCore> core = core_.lock()) core->Remove(id_);
    core_.reset();
    id_ = 0;
  }
  // Whether the handler is still subscribed (false once its event is gone).
  [[nodiscard]] bool Connected() const {
    const std::shared_ptr<detail::EventCore> core = core_.lock();
    return core && core->Has(id_);
  }

 private:
  template <class... Args>
  friend class Event;
  Connection(std::weak_ptr<detail::EventCore> core, int id) : core_(std::move(core)), id_(id) {}

  std::weak_ptr<detail::EventCore> core_;
  int id_ = 0;
};

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    // A raise still running (this event destroyed by one of its handlers) calls no one else.
    if (core_) core_->Clear();
  }

  template <class C>
  void Subscribe(C* object, void (C::*method)(Args...)) {
    (void)Add(Key::Of(object, method), [object, method](Args... a) { (object->*method)(a...); });
  }
  template <class C>
  void Unsubscribe(C* object, void (C::*method)(Args...)) {
    if (core_) core_->RemoveFirst(Key::Of(object, method));
  }
  // A free callback; the returned token removes it.
  int Subscribe(std::function<void(Args...)> fn) { return Add(Key{}, std::move(fn)); }
  void Unsubscribe(int token) {
    if (core_) core_->Remove(token);
  }

  // The same subscriptions, ended by the returned connection.
  template <class C>
  [[nodiscard]] Connection Connect(C* object, void (C::*method)(Args...)) {
    const int id =
        Add(Key::Of(object, method), [object, method](Args... a) { (object->*method)(a...); });
    return Connection(core_, id);
  }
  [[nodiscard]] Connection Connect(std::function<void(Args...)> fn) {
    const int id = Add(Key{}, std::move(fn));
    return Connection(core_, id);
  }

  void Raise(Args... args) const {
    if (!core_ || core_->live == 0) return;
    // Held for the raise: a handler may destroy the event itself.
    const std::shared_ptr<Core> core = core_;
    typename Core::Raising raising(*core);
    // Handlers added during the raise sit past `n`; removed ones are only marked until it ends.
    const size_t n = core->entries.size();
    for (size_t i = 0; i < n; ++i) {
      Entry& e = *core->entries[i];
      if (e.live) e.fn(args...);
    }
  }
  [[nodiscard]] bool HasListeners() const { return core_ && core_->live > 0; }
  [[nodiscard]] int ListenerCount() const { return core_ ? core_->live : 0; }
  void Clear() {
    if (core_) core_->Clear();
  }

 private:
  struct Key {
    const void* object = nullptr;
    const std::type_info* type = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    template <class C>
    static Key Of(C* object, void (C::*m)(Args...)) {
      static_assert(sizeof(m) <= 2 * sizeof(void*), "unexpected member pointer size");
      Key k;
      k.object = object;
      k.type = &typeid(C);
      std::memcpy(k.method.data(), &m, sizeof(m));
      return k;
    }
    [[nodiscard]] bool Bound() const { return object != nullptr; }
    bool operator==(const Key& o) const {
      return object == o.object && (type == o.type || (type && o.type && *type == *o.type)) &&
             method == o.method;
    }
  };
  struct Entry {
    int id = 0;
    Key key;
    std::function<void(Args...)> fn;
    bool live = true;
  };
  // The subscriptions, shared with the connections (weakly) and with a running raise. Entries
  // live on the heap so that one whose handler runs stays put while the list grows.
  struct Core final : detail::EventCore {
    std::vector<std::unique_ptr<Entry>> entries;
    int live = 0;     // entries not removed
    int raising = 0;  // raises running (nested ones included)
    bool removedDuringRaise = false;
    int nextId = 1;

    struct Raising {
      explicit Raising(Core& c) : core(c) { ++core.raising; }
      ~Raising() {
        if (--core.raising == 0 && core.removedDuringRaise) core.Compact();
      }
      Raising(const Raising&) = delete;
      Raising& operator=(const Raising&) = delete;
      Core& core;
    };

    void Remove(int id) override {
      if (id == 0) return;
      RemoveWhere([id](const Entry& e) { return e.id == id; });
    }
    [[nodiscard]] bool Has(int id) const override {
      return id != 0 && std::any_of(entries.begin(), entries.end(),
                                    [id](const auto& e) { return e->live && e->id == id; });
    }
    void RemoveFirst(const Key& key) {
      RemoveWhere([&key](const Entry& e) { return e.key.Bound() && e.key == key; });
    }
    template <class Match>
    void RemoveWhere(Match match) {
      auto it = std::find_if(entries.begin(), entries.end(),
                             [&](const auto& e) { return e->live && match(*e); });
      if (it == entries.end()) return;
      --live;
      if (raising > 0) {
        // Its handler may be the one running: it is freed once the raise is over.
        (*it)->live = false;
        removedDuringRaise = true;
      } else {
        entries.erase(it);
      }
    }
    void Clear() {
      live = 0;
      if (raising > 0) {
        for (auto& e : entries) e->live = false;
        removedDuringRaise = true;
      } else {
        entries.clear();
      }
    }
    void Compact() {
      std::erase_if(entries, [](const auto& e) { return !e->live; });
      removedDuringRaise = false;
    }
  };

  int Add(const Key& key, std::function<void(Args...)> fn) {
    if (!core_) core_ = std::make_shared<Core>();
    const int id = core_->nextId++;
    core_->entries.push_back(std::make_unique<Entry>(Entry{id, key, std::move(fn)}));
    ++core_->live;
    return id;
  }

  std::shared_ptr<Core> core_;
};

}  // namespace engine
