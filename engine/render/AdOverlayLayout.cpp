/*
 * Derives the whole overlay from the screen size by fixed proportions, so drawing and hit-testing
 * agree as long as both pass the same size.
 */
#include "engine/render/AdOverlayLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

AdOverlayLayout AdOverlayLayout::For(float w, float h) {
  w = std::max(w, 1.0f);
  h = std::max(h, 1.0f);
  AdOverlayLayout l;
  l.screen = {0.0f, 0.0f, w, h};
  const float pw = w * 0.84f;
  // The smaller limit wins: 1000 x 2000 gives an 840 x 840 panel, 2000 x 1000 one of 1680 x 420.
  const float ph = std::min(h * 0.42f, pw * 1.2f);
  l.panel = {(w - pw) * 0.5f, (h - ph) * 0.5f, pw, ph};
  const float pad = pw * 0.05f;
  const float rowH = ph * 0.2f;
  l.title = {l.panel.x + pad, l.panel.y + ph - pad - rowH, pw - 2 * pad, rowH};
  l.countdown = {l.panel.x + pad, l.title.y - rowH, pw - 2 * pad, rowH};
  // Three pads and two buttons fill the width: for 840, 3 * 42 + 2 * 357.
  const float bw = (pw - 3 * pad) * 0.5f;
  const float bh = ph * 0.22f;
  l.watchButton = {l.panel.x + pad, l.panel.y + pad, bw, bh};
  l.closeButton = {l.panel.x + 2 * pad + bw, l.panel.y + pad, bw, bh};
  l.fontPixels = std::clamp(std::min(w, h) * 0.045f, 10.0f, 64.0f);
  return l;
}

std::string AdOverlayLayout::CountdownText(float secondsLeft) {
  if (!std::isfinite(secondsLeft) || secondsLeft < 0.0f) secondsLeft = 0.0f;
  // Rounds up, so 4.2 shows 5; the small offset keeps 3.00005 at 3.
  const int s = static_cast<int>(std::ceil(secondsLeft - 1e-4f));
  return "Ends in " + std::to_string(s) + " s";
}

AdOverlayLayout::Hit AdOverlayLayout::HitTest(float x, float y) const {
  if (watchButton.Contains({x, y})) return Hit::Watch;
  if (closeButton.Contains({x, y})) return Hit::Close;
  return Hit::None;
}

}  // namespace engine
