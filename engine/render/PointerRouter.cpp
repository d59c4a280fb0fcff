#include "engine/render/PointerRouter.h"

#include "engine/adsdk/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UIQuery.h"

namespace engine {

void PointerRouter::Down(Vector2 p, Vector2 screenSize) {
  Cancel();
  down_ = true;
  if (AdNetwork::Control().IsShowing()) {
    adHit_ = AdOverlayLayout::For(screenSize.x, screenSize.y).HitTest(p.x, p.y);
    return;
  }
  if (Button* b = UIQuery::ButtonAt(p)) {
    pressed_ = b;
    return;
  }
  if (Joystick* j = Joystick::Active()) {
    j->PointerDown(p);
    dragged_ = j;
  }
}

void PointerRouter::Drag(Vector2 p) {
  if (Joystick* j = dragged_.get()) j->PointerDrag(p);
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
  pressed_ = nullptr;
  adHit_ = AdOverlayLayout::Hit::None;
  if (Joystick* j = dragged_.get()) j->PointerUp();
  dragged_ = nullptr;
}

}  // namespace engine
