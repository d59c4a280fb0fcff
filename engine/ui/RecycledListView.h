#pragma once
// A vertical scrolling list that keeps views only for the rows in sight. The game initialises it
// with an item count and a row provider; the provider takes a row view from a template by name
// (NewListViewItem("Row")), fills it for the index and returns it. Rows that scroll out of sight
// are switched off and handed out again for other indices, so a row's OnEnable runs each time it
// comes back and its OnDisable each time it goes.
//
// Layout: rows stack down from the top of `content`, each `itemHeight` tall (0: the height of the
// first row view, as its RectTransform says) plus `spacing`; the view shows the rows that overlap
// the viewport (the list's own rectangle unless `viewport` is set) at the current scroll offset.
// Shown rows are named "Row[i]" (template name and index) and their buttons get list index i, so
// a row button bound to "OnClick_Row" reads "OnClick_Row[2]" on row 2.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {

class GameObject;
class RectTransform;

class RecycledListView : public Behaviour {
 public:
  // Returns the filled row view for `index`, or null to leave the slot empty.
  using RowProvider = std::function<GameObject*(RecycledListView& list, int index)>;

  Ref<RectTransform> viewport;  // the visible area; null: this object's rectangle
  Ref<RectTransform> content;   // the rows' parent; made under the viewport when null
  float itemHeight = 0.0f;      // canvas units; 0: measured from the first row view
  float spacing = 0.0f;

  // Row templates, by their prefab's name ("Row").
  void AddTemplate(Prefab rowTemplate);
  bool HasTemplate(const std::string& name) const;

  // Sets the count and the provider, scrolls to the top and shows the rows in sight.
  void Initialize(int itemCount, RowProvider provider);
  // A new count, keeping the scroll offset where it still fits; refreshes the shown rows.
  void SetItemCount(int itemCount);
  int itemCount() const { return itemCount_; }
  // A row view from the template, active, under the content: a recycled one when there is one.
  // Null (with an error) for an unknown template.
  GameObject* NewListViewItem(const std::string& templateName);
  // Asks the provider again for every shown index.
  void RefreshAllShownItem();

  // Scroll offset in canvas units from the top, clamped to the list's extent.
  float scrollOffset() const { return scroll_; }
  void SetScrollOffset(float offset);
  void Scroll(float delta) { SetScrollOffset(scroll_ + delta); }
  // Scrolls the least distance that shows the whole row.
  void ScrollIntoView(int index);

  // Shown indices, ascending, and the view shown for one (null when not shown or empty).
  std::vector<int> ShownIndices() const;
  GameObject* ShownRow(int index) const;

  // Active, enabled list views.
  static std::vector<RecycledListView*> ActiveLists();

  void OnDestroy() override;

 private:
  struct Shown {
    Ref<GameObject> row;
  };
  float Stride() const;
  float ViewportHeight() const;
  float MaxScroll() const;
  RectTransform* Content();
  // Shows the rows in sight: keeps those still in sight, recycles the rest, asks for new ones.
  void Layout(bool refreshAll);
  void Place(GameObject* row, int index);
  void Recycle(int index);

  RowProvider provider_;
  int itemCount_ = 0;
  float scroll_ = 0.0f;
  float measuredHeight_ = 0.0f;
  std::map<std::string, Prefab> templates_;
  std::map<std::string, std::vector<Ref<GameObject>>> pool_;  // switched-off row views
  std::map<int, Shown> shown_;
  std::map<int, std::string> templateOf_;  // row view instance id -> its template's name
  bool providing_ = false;
  bool pendingLayout_ = false, pendingRefresh_ = false;
  int relayouts_ = 0;
};

}  // namespace engine
