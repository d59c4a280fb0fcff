#pragma once
// Reads a parsed Tiled map document into TiledMap, checking the file's own structure: the
// orthogonal finite map, the array form of properties, finite numbers, unique object ids,
// object references that point at existing objects, polylines with at least two points.
#include <string>

#include "content/citymap/TiledMap.h"
#include "engine/core/Json.h"

// Thrown by the readers with the whole message except the file name, which the caller adds.
struct TiledError {
  std::string message;
};

class TiledMapReader {
 public:
  // Throws TiledError on the first fault; unknown fields are ignored.
  static TiledMap Read(const engine::Json& document);
};
