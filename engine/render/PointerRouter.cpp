#include "engine/render/PointerRouter.h"

#include <cmath>

#include "engine/adsdk/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecycledListView.h"
#include "engine/ui/UIQuery.h"

namespace engine {
namespace {

RectTransform* VisibleArea(RecycledListView* list) {
  if (RectTransform* v = list->viewport.get()) return v;
  return list->GetComponent<RectTransform>();
}

// Screen pixels per canvas unit of the list's canvas.
float PixelsPerUnit(RecycledListView* list) {
  RectTransform* area = VisibleArea(list);
  Canvas* canvas = area ? area->canvas() : nullptr;
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  return scale > 0.0f ? scale : 1.0f;
}

}  // namespace

RecycledListView* PointerRouter::ListAt(Vector2 p) {
  RecycledListView* found = nullptr;
  for (RecycledListView* list : RecycledListView::ActiveLists()) {
    RectTransform* area = VisibleArea(list);
    if (area && area->ScreenRect().Contains(p)) found = list;  // later lists draw on top
  }
  return found;
}

void PointerRouter::Wheel(Vector2 p, float lines) {
  if (AdNetwork::Control().IsShowing()) return;
  if (RecycledListView* list = ListAt(p)) list->Scroll(lines * kWheelStep);
}

void PointerRouter::Down(Vector2 p, Vector2 screenSize) {
  Cancel();
  down_ = true;
  if (AdNetwork::Control().IsShowing()) {
    adHit_ = AdOverlayLayout::For(screenSize.x, screenSize.y).HitTest(p.x, p.y);
    return;
  }
  last_ = p;
  list_ = ListAt(p);
  if (Button* b = UIQuery::ButtonAt(p)) {
    pressed_ = b;
    return;
  }
  if (list_) return;  // a drag on the list's background scrolls it
  if (Joystick* j = Joystick::Active()) {
    j->PointerDown(p);
    dragged_ = j;
  }
}

void PointerRouter::Drag(Vector2 p) {
  if (Joystick* j = dragged_.get()) {
    j->PointerDrag(p);
    return;
  }
  RecycledListView* list = list_.get();
  if (!down_ || !list) return;
  const float dy = p.y - last_.y;
  travelled_ += std::abs(dy);
  last_ = p;
  if (!scrolling_ && travelled_ <= kScrollSlop) return;
  // Past the slop the press is a drag: the row under it is not tapped on release.
  if (!scrolling_) {
    scrolling_ = true;
    pressed_ = nullptr;
  }
  // Screen y grows upwards: dragging up brings later rows into view.
  list->Scroll(dy / PixelsPerUnit(list));
}

void PointerRouter::Up(Vector2 p, Vector2 screenSize) {
  if (!down_) return;
  AdNetworkControl& ad = AdNetwork::Control();
  const AdOverlayLayout::Hit adHit = adHit_;
  Button* pressed = pressed_.get();
  Cancel();
  if (adHit != AdOverlayLayout::Hit::None && ad.IsShowing()) {
    if (AdOverlayLayout::For(screenSize.x, screenSize.y).HitTest(p.x, p.y) == adHit) {
      if (adHit == AdOverlayLayout::Hit::Watch) ad.WatchToEnd();
      if (adHit == AdOverlayLayout::Hit::Close) ad.CloseEarly();
    }
    return;
  }
  // An advert that opened while the button was held swallows the tap.
  if (pressed && !ad.IsShowing() && UIQuery::ButtonAt(p) == pressed) pressed->Press();
}

void PointerRouter::Cancel() {
  down_ = false;
  scrolling_ = false;
  travelled_ = 0.0f;
  list_ = nullptr;
  pressed_ = nullptr;
  adHit_ = AdOverlayLayout::Hit::None;
  if (Joystick* j = dragged_.get()) j->PointerUp();
  dragged_ = nullptr;
}

}  // namespace engine
