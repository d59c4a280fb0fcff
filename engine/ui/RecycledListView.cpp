/*
 * Shows a long list with row objects for the visible window alone. Layout works out that window
 * from scroll_ and Stride, recycles rows outside it into a pool per template, and calls the
 * provider for missing indices. The provider normally answers with NewListViewItem, which reuses a
 * pooled row or instantiates one, and Place then positions it. Scrolling keeps the rows still in
 * view, while Initialize, SetItemCount and RefreshAllShownItem have all of them provided again.
 */
#include "engine/ui/RecycledListView.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
constexpr float kFallbackHeight = 100.0f;  // a row view that says nothing of its height
}

void RecycledListView::AddTemplate(Prefab rowTemplate) {
  assert(rowTemplate.IsValid() && "AddTemplate of an empty Prefab: was its builder set?");
  if (!rowTemplate.IsValid()) return;
  // Copied before the template is moved from; a template already stored under this name is
  // replaced.
  std::string name = rowTemplate.name();
  templates_[name] = std::move(rowTemplate);
}

bool RecycledListView::HasTemplate(const std::string& name) const {
  return templates_.count(name) > 0;
}

void RecycledListView::Initialize(int itemCount, RowProvider provider) {
  provider_ = std::move(provider);
  itemCount_ = std::max(0, itemCount);
  scroll_ = 0.0f;
  Layout(true);
}

void RecycledListView::SetItemCount(int itemCount) {
  itemCount_ = std::max(0, itemCount);
  // Fewer items shorten the list, so the old offset could lie past its new end.
  scroll_ = std::min(scroll_, MaxScroll());
  Layout(true);
}

void RecycledListView::RefreshAllShownItem() { Layout(true); }

GameObject* RecycledListView::NewListViewItem(const std::string& templateName) {
  auto t = templates_.find(templateName);
  if (t == templates_.end()) {
    Debug::LogError("NewListViewItem(\"" + templateName + "\") on list " + gameObject()->name +
                    ": no row template of that name was added");
    return nullptr;
  }
  GameObject* row = nullptr;
  auto& free = pool_[templateName];
  // Pooled rows may have been destroyed meanwhile, so dead references are popped until a living
  // row turns up.
  while (!free.empty() && !row) {
    row = free.back().get();
    free.pop_back();
  }
  if (row) {
    // A reused row still shows what the provider last put on it, so the provider must set
    // everything that varies between rows.
    row->SetActive(true);
  } else {
    row = t->second.Instantiate(Vector3(0.0f), Math::Identity(), Content()->transform());
    // Recycle looks this up to choose the pool; a row without an entry is destroyed instead.
    templateOf_[row->InstanceId()] = templateName;
  }
  return row;
}

// The distance from one row's top to the next: itemHeight 80 with spacing 10 gives 90. A positive
// itemHeight wins over the measured height.
float RecycledListView::Stride() const {
  float h = itemHeight > 0.0f ? itemHeight : measuredHeight_;
  return (h > 0.0f ? h : kFallbackHeight) + std::max(0.0f, spacing);
}

float RecycledListView::ViewportHeight() const {
  const RectTransform* v = viewport.get();
  if (!v) v = gameObject()->GetComponent<RectTransform>();
  return v ? std::max(0.0f, v->Size().y) : 0.0f;
}

float RecycledListView::MaxScroll() const {
  // The last row has no gap after it: 10 rows at stride 90 with spacing 10 extend 890, so a 400
  // high viewport scrolls up to 490.
  float extent = itemCount_ * Stride() - std::max(0.0f, spacing);
  return std::max(0.0f, extent - ViewportHeight());
}

RectTransform* RecycledListView::Content() {
  if (RectTransform* c = content.get()) return c;
  GameObject* parent = viewport ? viewport->gameObject() : gameObject();
  GameObject* go = GameObject::Create("Content", parent->transform());
  RectTransform* c = go->AddComponent<RectTransform>();
  c->Stretch();
  content = c;
  return c;
}

void RecycledListView::SetScrollOffset(float offset) {
  if (!std::isfinite(offset)) return;
  scroll_ = Math::Clamp(offset, 0.0f, MaxScroll());
  Layout(false);
}

// Scrolls just far enough, and not at all for a row in full view. With stride 90, spacing 10 and
// view 400, row 6 ends at 620, so from offset 0 the list moves to 220.
void RecycledListView::ScrollIntoView(int index) {
  if (index < 0 || index >= itemCount_) return;
  float top = index * Stride();
  float bottom = top + Stride() - std::max(0.0f, spacing);
  float view = ViewportHeight();
  if (top < scroll_) {
    SetScrollOffset(top);
  } else if (bottom > scroll_ + view) {
    SetScrollOffset(bottom - view);
  }
}

std::vector<int> RecycledListView::ShownIndices() const {
  std::vector<int> out;
  for (const auto& [i, s] : shown_)
    if (s.row) out.push_back(i);
  return out;
}

GameObject* RecycledListView::ShownRow(int index) const {
  auto it = shown_.find(index);
  return it == shown_.end() ? nullptr : it->second.row.get();
}

void RecycledListView::Recycle(int index) {
  auto it = shown_.find(index);
  if (it == shown_.end()) return;
  GameObject* row = it->second.row.get();
  shown_.erase(it);
  if (!row) return;
  auto tmpl = templateOf_.find(row->InstanceId());
  if (tmpl != templateOf_.end() && templates_.count(tmpl->second)) {
    row->SetActive(false);
    pool_[tmpl->second].push_back(Ref<GameObject>(row));
  } else {
    // A view the provider made some other way: the list cannot hand it out again.
    templateOf_.erase(row->InstanceId());
    Object::Destroy(row);
  }
}

void RecycledListView::Place(GameObject* row, int index) {
  RectTransform* c = Content();
  if (row->transform()->parent() != c->transform())
    row->transform()->SetParent(c->transform(), false);
  RectTransform* rt = RectTransform::Ensure(row);
  // Pinned to the content's top; the row keeps its own horizontal anchors and width.
  rt->anchorMin.y = 1.0f;
  rt->anchorMax.y = 1.0f;
  rt->pivot.y = 1.0f;
  // Rows hang down from the top with y up, so index 3 at stride 90 sits at -270.
  rt->SetAnchoredPosition({rt->anchoredPosition().x, -index * Stride()});
  auto base = templateOf_.find(row->InstanceId());
  std::string name = base != templateOf_.end() ? base->second : row->name;
  if (base == templateOf_.end()) {
    // Keeps the provider's own name, without an index from an earlier placing.
    size_t bracket = name.rfind('[');
    // A row named "Row[3]" goes back to "Row" before it gets its new index.
    if (bracket != std::string::npos && !name.empty() && name.back() == ']') name.resize(bracket);
  }
  row->name = name + "[" + std::to_string(index) + "]";
  // Buttons on a reused row would otherwise still report the index of its previous place.
  for (Button* b : row->GetComponentsInChildren<Button>(true)) b->SetListIndex(index);
}

void RecycledListView::Layout(bool refreshAll) {
  if (providing_) {
    // A provider asked for a refresh while rows are being made: redo once it has returned.
    pendingRefresh_ = pendingRefresh_ || refreshAll;
    pendingLayout_ = true;
    return;
  }
  // A positive offset lifts the content, which brings later rows up into view.
  if (RectTransform* c = Content()) c->SetAnchoredPosition({0.0f, scroll_});
  if (refreshAll) {
    std::vector<int> all = ShownIndices();
    // Highest first, so the pool hands rows back out in the order they had.
    for (auto it = all.rbegin(); it != all.rend(); ++it) Recycle(*it);
    // Drops entries whose row has died, which ShownIndices leaves out.
    shown_.clear();
  }
  // Two passes: the first row made may tell the row height and so change the window.
  for (int pass = 0; pass < 2; ++pass) {
    float stride = Stride();
    int first = 0, last = -1;
    if (itemCount_ > 0) {
      float view = ViewportHeight();
      first = std::clamp(static_cast<int>(std::floor(scroll_ / stride)), 0, itemCount_ - 1);
      // With scroll 200, stride 90 and view 400, rows 2 to 6 are shown. The small subtraction
      // keeps out a row that starts exactly at the bottom edge, and the minimum view of 1 still
      // yields a row when the viewport has no height.
      last = std::clamp(
          static_cast<int>(std::floor((scroll_ + std::max(view, 1.0f) - 1e-3f) / stride)), first,
          itemCount_ - 1);
    }
    // Gathered first because Recycle erases from shown_, which must not happen during the loop
    // over it. Recycling before the provider runs lets the new rows reuse these.
    std::vector<int> gone;
    for (const auto& [i, s] : shown_)
      if (i < first || i > last || !s.row) gone.push_back(i);
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) Recycle(*it);
    for (int i = first; i <= last; ++i) {
      if (shown_.count(i) || !provider_) continue;
      // While this is set, a Layout call made from within the provider is noted and put off, so
      // shown_ does not change under this loop.
      providing_ = true;
      GameObject* row = provider_(*this, i);
      providing_ = false;
      // A null row leaves a gap, and the provider is asked for that index again at the next
      // layout.
      if (!row) continue;
      if (itemHeight <= 0.0f && measuredHeight_ <= 0.0f)
        measuredHeight_ = RectTransform::Ensure(row)->Size().y;
      Place(row, i);
      shown_[i] = Shown{Ref<GameObject>(row)};
    }
    // If the first row measures 50 instead of the fallback 100, a 400 high viewport without
    // spacing needs 8 rows, not 4: rows already made are moved to the new stride and the second
    // pass adds the rest.
    if (Stride() == stride) break;
    for (auto& [i, s] : shown_)
      if (GameObject* row = s.row.get()) Place(row, i);
  }
  if (pendingLayout_) {
    bool refresh = pendingRefresh_;
    // Cleared before the nested call, which may set them again.
    pendingLayout_ = pendingRefresh_ = false;
    // Once only: a provider that refreshes on every call would never let the list settle.
    if (relayouts_ == 0) {
      ++relayouts_;
      Layout(refresh);
      --relayouts_;
    }
  }
}

std::vector<RecycledListView*> RecycledListView::ActiveLists() {
  std::vector<RecycledListView*> out;
  for (RecycledListView* l : GameObject::FindObjectsOfType<RecycledListView>())
    if (l->isActiveAndEnabled()) out.push_back(l);
  return out;
}

// Lets go of the references; the row objects are not destroyed by this call.
void RecycledListView::OnDestroy() {
  shown_.clear();
  pool_.clear();
}

}  // namespace engine
