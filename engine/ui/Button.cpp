/*
 * Keeps bindings in the order they were added, builds their labels on demand, and on a press runs
 * copies of the handlers before raising onPressed.
 */
#include "engine/ui/Button.h"

#include <algorithm>

namespace engine {

Button& Button::AddListener(std::string name, std::function<void()> handler, std::string argument) {
  bindings_.push_back(Binding{std::move(name), std::move(argument), std::move(handler)});
  return *this;
}

// Built afresh on each call, so a later SetListIndex shows in the labels at once.
std::string Button::LabelOf(const Binding& b) const {
  std::string label = b.name;
  if (!b.argument.empty()) label += "(" + b.argument + ")";
  if (listIndex_ >= 0) label += "[" + std::to_string(listIndex_) + "]";
  return label;
}

std::vector<std::string> Button::Labels() const {
  std::vector<std::string> out;
  for (const Binding& b : bindings_) out.push_back(LabelOf(b));
  return out;
}

bool Button::HasLabel(const std::string& label) const {
  return std::any_of(bindings_.begin(), bindings_.end(),
                     [&](const Binding& b) { return LabelOf(b) == label; });
}

bool Button::Press() {
  if (!IsPressable()) return false;
  // A snapshot: a handler may rebind the button, deactivate it or destroy its object.
  std::vector<std::function<void()>> handlers;
  for (const Binding& b : bindings_) handlers.push_back(b.handler);
  // Reads empty once a handler has destroyed this button, so onPressed, a member, is not touched
  // then; the remaining handlers still run from the copies.
  Ref<Button> self(this);
  for (auto& h : handlers)
    if (h) h();
  if (self) onPressed.Raise();
  return true;
}

}  // namespace engine
