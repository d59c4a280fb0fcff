/*
 * Lowers the target by a banner offset that depends on the screen height: at 1080 pixels, y 200
 * becomes 110.
 */
#include "game/menus/BannerFixPosition.h"

#include "engine/camera/Screen.h"
#include "engine/core/Transform.h"
#include "game/ads/WatchAds.h"

float BannerFixPosition::OffsetFor(int screenHeight) {
  // Exactly 720 still takes the smaller offset.
  return screenHeight > TALL_SCREEN_PIXELS ? BANNER_OFFSET_TALL : BANNER_OFFSET;
}

void BannerFixPosition::Start() {
  if (!WatchAds::IsNetReachable() || !fixTarget) return;
  engine::Vector3 p = fixTarget->localPosition();
  p.y -= OffsetFor(engine::Screen::height);
  fixTarget->SetLocalPosition(p);
}
