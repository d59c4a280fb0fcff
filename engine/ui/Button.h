#pragma once
// A pressable UI element. Handlers are bound with a name, as a scene editor shows them; the
// label of a binding is that name, with the bound argument in brackets where the binding carries
// one, and with the row index in square brackets on a row of a list view:
//   "OnClick_Play"  "OnClickLevelSelected(4)"  "OnSelectDifficulty(Hard)"  "OnClick_Row[2]"
// The scenario driver and the desktop input press buttons by label or by position; either way a
// press runs the handlers only while the button is active, enabled and interactable.
#include <cassert>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class Button : public Behaviour {
 public:
  struct Binding {
    std::string name;      // the handler's name, "OnClick_Play"
    std::string argument;  // the bound argument as text, empty when there is none
    std::function<void()> handler;
  };

  bool interactable = true;
  // Raised after the handlers of every accepted press (for click sounds, tests).
  Event<> onPressed;

  // Binds a callable. `argument` only labels it.
  Button& AddListener(std::string name, std::function<void()> handler, std::string argument = "");
  // Binds a method of a component; the call is skipped once that component is gone.
  template <class C>
  Button& AddListener(C* owner, void (C::*method)(), std::string name) {
    static_assert(std::is_base_of_v<Object, C>, "bind methods of engine objects");
    Ref<C> ref(owner);
    return AddListener(std::move(name), [ref, method] {
      if (C* o = ref.get()) (o->*method)();
    });
  }
  // Binds a method with one argument. Integers and strings label themselves; pass
  // `argumentText` for anything else, such as an enumeration's member name.
  template <class C, class P, class A>
  Button& AddListener(C* owner, void (C::*method)(P), A argument, std::string name,
                      std::string argumentText = "") {
    static_assert(std::is_base_of_v<Object, C>, "bind methods of engine objects");
    if (argumentText.empty()) argumentText = ArgumentText(argument);
    assert(!argumentText.empty() &&
           "AddListener with an argument that has no text form: pass argumentText, e.g. \"Hard\"");
    Ref<C> ref(owner);
    return AddListener(
        std::move(name),
        [ref, method, argument] {
          if (C* o = ref.get()) (o->*method)(argument);
        },
        std::move(argumentText));
  }
  void RemoveAllListeners() { bindings_.clear(); }
  const std::vector<Binding>& bindings() const { return bindings_; }

  // Set by a list view on the buttons of a row; -1 when the button is in no list.
  void SetListIndex(int index) { listIndex_ = index; }
  int listIndex() const { return listIndex_; }

  // One label per binding.
  std::vector<std::string> Labels() const;
  bool HasLabel(const std::string& label) const;
  std::string LabelOf(const Binding& b) const;

  // Active in the hierarchy, enabled and interactable.
  bool IsPressable() const { return interactable && isActiveAndEnabled(); }
  // Runs every handler in binding order when pressable; false (and nothing runs) otherwise.
  bool Press();

 private:
  // Empty for a type that does not label itself.
  template <class A>
  static std::string ArgumentText(const A& a) {
    if constexpr (std::is_same_v<A, bool>) {
      return a ? "true" : "false";
    } else if constexpr (std::is_integral_v<A>) {
      return std::to_string(a);
    } else if constexpr (std::is_convertible_v<A, std::string>) {
      return std::string(a);
    } else {
      return {};
    }
  }
  std::vector<Binding> bindings_;
  int listIndex_ = -1;
};

}  // namespace engine
