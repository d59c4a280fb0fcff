#pragma once
// Low-poly triangle meshes of the drawn shapes, centred on the origin: a unit cube, a unit
// sphere, a capsule, a cylinder and a cone along Y. Built once and drawn scaled by the renderer.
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
  // Diameter 1 and height 1 along Y, closed at both ends; the cone's tip is at the top.
  static ShapeMesh Cylinder(int segments = 16);
  static ShapeMesh Cone(int segments = 16);
};

}  // namespace engine
