#pragma once
// The part of a Tiled editor JSON map (.tmj) that a city map uses: object layers (also nested in
// group layers) with rectangles, points, polylines and polygons and their custom properties.
// TiledMapReader fills these records; what the objects mean is CityMapLoader's business.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct TiledPoint {
  double x = 0.0;
  double y = 0.0;
};

enum class TiledShape : int32_t { Rectangle, Point, Ellipse, Polyline, Polygon };

// A custom property. Object references ("object" properties) keep the referenced id; 0 means
// "no object", as the editor writes it.
struct TiledProperty {
  std::string type;  // "string", "int", "float", "bool", "color", "file" or "object"
  std::variant<std::string, int64_t, double, bool> value;
};

struct TiledObject {
  int64_t id = 0;
  std::string name;
  std::string className;  // "type" (or "class", as one editor version wrote it)
  std::string layer;      // name of the object layer holding it
  TiledShape shape = TiledShape::Rectangle;
  double x = 0.0, y = 0.0;  // pixels; offsets of the layers already added
  double width = 0.0, height = 0.0;
  double rotation = 0.0;           // degrees, clockwise
  std::vector<TiledPoint> points;  // polyline / polygon, absolute pixels
  std::map<std::string, TiledProperty> properties;

  // "object 12 "House A" (house) in layer "houses"": how messages name the object.
  [[nodiscard]] std::string Describe() const;
};

struct TiledObjectLayer {
  std::string name;
  std::vector<TiledObject> objects;
};

struct TiledMap {
  int64_t width = 0, height = 0;          // tiles
  int64_t tileWidth = 0, tileHeight = 0;  // pixels
  std::map<std::string, TiledProperty> properties;
  std::vector<TiledObjectLayer> layers;  // object layers in file order, groups flattened

  [[nodiscard]] const TiledObjectLayer* FindLayer(const std::string& name) const;
};
