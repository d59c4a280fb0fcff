/*
 * Derives corners, centre and size from the stored fields on each call, for hit tests and overlap
 * tests.
 */
#pragma once
// An axis-aligned rectangle: lower-left corner and size, y up.
#include "engine/core/Math.h"

namespace engine {

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  // Strict comparisons: rectangles that merely share an edge do not overlap, though Contains
  // accepts points on it.
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
};

}  // namespace engine
