#pragma once
// Low-poly triangle meshes of the collider shapes, centred on the origin: a unit cube, a unit
// sphere, a capsule along Y. Built once and drawn scaled by the renderer.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct ShapeMesh {
  std::vector<Vector3> positions;  // three per triangle
  std::vector<Vector3> normals;    // one per position

  static ShapeMesh Box();                                     // side 1
  static ShapeMesh Sphere(int rings = 8, int segments = 12);  // radius 1
  // Total length `height` (caps included; never less than 2 * radius), along Y.
  static ShapeMesh Capsule(float radius, float height, int rings = 6, int segments = 12);
};

}  // namespace engine
