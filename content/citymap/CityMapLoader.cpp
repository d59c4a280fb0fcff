/*
 * Turns the text of a Tiled JSON map into a CityMap, or into one error message that names the file
 * and, where possible, the object at fault. Parse hands the JSON to TiledMapReader and the result
 * to a Builder, which reads the layers in a set order, converts pixels to world units, and checks
 * each object as it goes. Checks that need several layers run at the end, on lists the Builder
 * fills along the way. The first problem throws a TiledError, which Parse catches, so a partly
 * built map is not returned.
 */
#include "content/citymap/CityMapLoader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/citymap/TiledMapReader.h"
#include "game/data/ResourceHandler.h"

namespace {

using engine::Vector3;

// Callers give a message that starts with the object or "the map"; Parse puts the file name before
// it. Being noreturn, it can end a function that has to return a value.
[[noreturn]] void Fail(const std::string& message) { throw TiledError{message}; }

// Null means the property is absent, which lets callers treat a missing property differently from
// one of the wrong type. The pointer is valid as long as the object is.
const TiledProperty* Find(const TiledObject& o, const char* name) {
  auto it = o.properties.find(name);
  return it == o.properties.end() ? nullptr : &it->second;
}

// The fallback covers a missing property only: one that is present with the wrong type fails even
// when there is a fallback.
double NumberProperty(const TiledObject& o, const char* name, std::optional<double> fallback) {
  const TiledProperty* p = Find(o, name);
  if (!p) {
    if (fallback) return *fallback;
    Fail(o.Describe() + ": property \"" + name + "\" is missing");
  }
  if (auto* d = std::get_if<double>(&p->value)) return *d;
  // The declared type is tested as well, because an object reference is also held as an int64_t
  // and must not pass for a number.
  if (auto* i = std::get_if<int64_t>(&p->value); i && p->type == "int") return double(*i);
  Fail(o.Describe() + ": property \"" + name + "\" is not a number");
}

int64_t IntProperty(const TiledObject& o, const char* name) {
  const TiledProperty* p = Find(o, name);
  if (!p) Fail(o.Describe() + ": property \"" + name + "\" is missing");
  auto* i = std::get_if<int64_t>(&p->value);
  if (!i || p->type != "int") Fail(o.Describe() + ": property \"" + name + "\" is not an int");
  return *i;
}

// Absent and empty text both come back as an empty string, so a caller that needs the text tests
// for empty, as Scenery does.
std::string TextProperty(const TiledObject& o, const char* name) {
  const TiledProperty* p = Find(o, name);
  if (!p) return {};
  auto* s = std::get_if<std::string>(&p->value);
  if (!s || p->type != "string") Fail(o.Describe() + ": property \"" + name + "\" is not a text");
  return *s;
}

// A missing property counts as false; one that is not a bool is an error.
bool BoolProperty(const TiledObject& o, const char* name) {
  const TiledProperty* p = Find(o, name);
  if (!p) return false;
  auto* b = std::get_if<bool>(&p->value);
  if (!b) Fail(o.Describe() + ": property \"" + name + "\" is not true or false");
  return *b;
}

const char* ShapeName(TiledShape s) {
  switch (s) {
    case TiledShape::Rectangle:
      return "a rectangle";
    case TiledShape::Point:
      return "a point";
    case TiledShape::Ellipse:
      return "an ellipse";
    case TiledShape::Polyline:
      return "a polyline";
    case TiledShape::Polygon:
      return "a polygon";
  }
  return "a shape";
}

// An object with the id it had in the file, kept for the cross-checks' messages.
template <typename T>
struct Placed {
  T item;
  std::string described;
};

// Good for one map: Build moves the result out. It keeps a reference to the TiledMap, which must
// outlive it.
class Builder {
 public:
  explicit Builder(const TiledMap& tiled) : tiled(tiled) {}

  // The order matters. The header sets the scale and size that coordinates depend on, culling
  // parents must be known before houses and scenery refer to them, and streets must be read before
  // cars and the police loop are tested against them.
  CityMap Build() {
    ReadHeader();
    ReadCulling();
    ForEach("houses", true, [&](const TiledObject& o) { House(o); });
    ForEach("streets", true, [&](const TiledObject& o) {
      Expect(o, "street", {TiledShape::Rectangle});
      map.streets.push_back(Rect(o));
    });
    ForEach("barriers", true, [&](const TiledObject& o) {
      Expect(o, "barrier", {TiledShape::Rectangle});
      // The height is optional for a barrier and defaults to 2.
      MapBarrier b{o.name, Rect(o), float(Positive(o, "height", 2.0))};
      barriers.push_back({b, o.Describe()});
      map.barriers.push_back(b);
    });
    ForEach("scenery", false, [&](const TiledObject& o) { Scenery(o); });
    ForEach("humans", true, [&](const TiledObject& o) {
      Expect(o, "humanSpawn", {TiledShape::Point});
      map.humanSpawns.push_back(Point(o));
      spots.push_back({Point(o), o.Describe()});
    });
    ForEach("soldiers", true, [&](const TiledObject& o) {
      Expect(o, "soldierArea", {TiledShape::Rectangle});
      const MapRect r = Rect(o);
      // Only the longer side counts: going by the 24 units in the message, a strip of 30 x 3
      // passes and a square of 20 x 20 does not.
      if (std::max(r.SizeX(), r.SizeZ()) < CityMapLoader::kMinPatrolSide)
        Fail(o.Describe() +
             ": a patrol area's longer side must be at least 24 units, so that a "
             "soldier always finds a next waypoint more than 10 units away");
      map.soldierAreas.push_back({o.name, r});
      spots.push_back({r.Centre(), o.Describe() + " (its centre, the soldier's spawn point)"});
    });
    ForEach("cars", true, [&](const TiledObject& o) {
      Expect(o, "carSpawn", {TiledShape::Point});
      map.carSpots.push_back({o.name, Point(o), float(o.rotation)});
      spots.push_back({Point(o), o.Describe()});
      // Tested here rather than at the end, which works because the streets layer has been read by
      // now.
      OnStreet(o, Point(o), "the car's spawn point");
    });
    ForEach("police", true, [&](const TiledObject& o) { Police(o); });
    ForEach("missions", true, [&](const TiledObject& o) { Mission(o); });
    ForEach("leader", true, [&](const TiledObject& o) {
      Expect(o, "leaderStart", {TiledShape::Point});
      // A flag is needed because the default start, the origin, is also a valid position.
      // CheckCounts uses the same flag to report a map without a start.
      if (leaderSeen) Fail(o.Describe() + ": the map has a second leader's start");
      leaderSeen = true;
      map.leaderStart = Point(o);
      spots.push_back({Point(o), o.Describe()});
    });
    CheckCounts();
    CheckPlacement();
    // A member is not moved implicitly on return, so without the move the whole map would be
    // copied.
    return std::move(map);
  }

 private:
  const TiledMap& tiled;
  CityMap map;
  // Pixels per world unit; ReadHeader replaces the default before a coordinate is converted.
  double ppu = 1.0;
  bool leaderSeen = false;
  // From an object's id in the file to its index in map.cullingParents, the form in which houses
  // and scenery store the link.
  std::map<int64_t, int> cullingIndexById;
  // Footprints paired with a description of their object, which the map's own entries lack, so
  // that CheckPlacement can name both sides of a conflict.
  std::vector<Placed<MapRect>> houses, sceneryRects;
  std::vector<Placed<MapBarrier>> barriers;
  // Points that must be clear of houses, barriers and scenery: spawn points, the leader's start,
  // cannons and both ends of a truck's route.
  std::vector<Placed<Vector3>> spots;

  // The version is checked before anything else is read, so a map of another format is reported as
  // such and not by some later mismatch.
  void ReadHeader() {
    auto prop = [&](const char* name) -> const TiledProperty* {
      auto it = tiled.properties.find(name);
      return it == tiled.properties.end() ? nullptr : &it->second;
    };
    const TiledProperty* version = prop("hordeMapVersion");
    if (!version) Fail("the map: property \"hordeMapVersion\" is missing (this is not a city map)");
    auto* v = std::get_if<int64_t>(&version->value);
    if (!v || version->type != "int") Fail("the map: \"hordeMapVersion\" is not an int");
    if (*v != CityMapLoader::kFormatVersion)
      Fail("the map has format version " + std::to_string(*v) + "; this game reads version " +
           std::to_string(CityMapLoader::kFormatVersion));
    const TiledProperty* scale = prop("pixelsPerUnit");
    if (!scale) Fail("the map: property \"pixelsPerUnit\" is missing");
    // The scale may be written as a float or an int.
    if (auto* d = std::get_if<double>(&scale->value))
      ppu = *d;
    else if (auto* i = std::get_if<int64_t>(&scale->value); i && scale->type == "int")
      ppu = double(*i);
    else
      Fail("the map: \"pixelsPerUnit\" is not a number");
    // Written as a negated comparison so that NaN is refused too. The conversions below divide by
    // this value.
    if (!(ppu > 0.0)) Fail("the map: \"pixelsPerUnit\" must be above 0");
    // The title is optional: when it is missing or not a text, it stays empty.
    if (const TiledProperty* t = prop("title"))
      if (auto* s = std::get_if<std::string>(&t->value)) map.title = *s;
    // For example, 100 tiles of 32 pixels at 16 pixels per unit make 200 units.
    map.sizeX = float(double(tiled.width * tiled.tileWidth) / ppu);
    map.sizeZ = float(double(tiled.height * tiled.tileHeight) / ppu);
  }

  // Tells a missing layer from an empty one: a required layer must exist but may hold no objects.
  // CheckCounts later refuses the empty ones that a map can't do without, while barriers and
  // missions may stay empty.
  template <typename F>
  void ForEach(const char* layerName, bool required, F&& f) {
    const TiledObjectLayer* layer = tiled.FindLayer(layerName);
    if (!layer) {
      if (required) Fail(std::string("the map has no object layer \"") + layerName + "\"");
      return;
    }
    for (const TiledObject& o : layer->objects) f(o);
  }

  // The class is tested before the shape. When several shapes are allowed, the message names the
  // first in the list, so the preferred one belongs there.
  static void Expect(const TiledObject& o, const char* className,
                     std::initializer_list<TiledShape> shapes) {
    if (o.className != className)
      Fail(o.Describe() + ": objects in this layer are of class \"" + className + "\"" +
           (o.className.empty() ? " (the object has no class)" : ""));
    for (TiledShape s : shapes)
      if (o.shape == s) return;
    Fail(o.Describe() + ": is " + ShapeName(o.shape) + "; a " + className + " is " +
         ShapeName(*shapes.begin()));
  }

  // Moves the origin from the map's left edge to its centre: on a map 200 units wide at 16 pixels
  // per unit, pixel 0 becomes -100 and pixel 1600 becomes 0.
  float WorldX(double px) const { return float(px / ppu - map.sizeX * 0.5); }
  // The file's y grows downwards and z grows upwards on the map, so the sign flips: on a map 200
  // units deep, y = 0 becomes z = +100.
  float WorldZ(double py) const { return float(map.sizeZ * 0.5 - py / ppu); }

  // A point exactly on the map's edge still counts as inside.
  void OnGround(const TiledObject& o, float x, float z) const {
    if (!map.Ground().Contains(x, z))
      Fail(o.Describe() + ": lies outside the map (" + Coords(x, z) + ")");
  }

  static std::string Coords(float x, float z) {
    std::ostringstream s;
    s << "x " << x << ", z " << z;
    return s.str();
  }

  Vector3 Point(const TiledObject& o) const {
    const Vector3 p(WorldX(o.x), 0.0f, WorldZ(o.y));
    OnGround(o, p.x, p.z);
    return p;
  }

  MapRect Rect(const TiledObject& o) const {
    // A MapRect is aligned to the axes and has no place for an angle, so a rotated rectangle is
    // refused instead of being read wrongly.
    if (o.rotation != 0.0) Fail(o.Describe() + ": rotated rectangles are not read; rotate by 0");
    if (o.width <= 0.0 || o.height <= 0.0) Fail(o.Describe() + ": the rectangle has no area");
    // Because z is flipped, the lower edge in the file, y + height, gives minZ. With a depth of
    // 200 and 16 pixels per unit, y = 160 and height = 320 give z from 70 to 90.
    MapRect r{WorldX(o.x), WorldZ(o.y + o.height), WorldX(o.x + o.width), WorldZ(o.y)};
    // Two opposite corners are enough, since both the rectangle and the ground are aligned to the
    // axes.
    OnGround(o, r.minX, r.minZ);
    OnGround(o, r.maxX, r.maxZ);
    return r;
  }

  // Passing nullopt as the fallback makes the property required. The negated comparison also
  // refuses NaN.
  static double Positive(const TiledObject& o, const char* name, std::optional<double> fallback) {
    const double v = NumberProperty(o, name, fallback);
    if (!(v > 0.0)) Fail(o.Describe() + ": property \"" + name + "\" must be above 0");
    return v;
  }

  // A missing property and the id 0, Tiled's value for no object, both mean there is no parent.
  // Another id must belong to an object of the culling layer.
  int CullingParent(const TiledObject& o) const {
    const TiledProperty* p = Find(o, "cullingParent");
    if (!p) return kNoCullingParent;
    if (p->type != "object") Fail(o.Describe() + ": property \"cullingParent\" is not an object");
    // Relies on the reader storing an "object" property as an int64_t; std::get throws if the
    // variant holds something else.
    const int64_t id = std::get<int64_t>(p->value);
    if (id == 0) return kNoCullingParent;
    auto it = cullingIndexById.find(id);
    if (it == cullingIndexById.end())
      Fail(o.Describe() + ": property \"cullingParent\" points at object " + std::to_string(id) +
           ", which is not a cullingParent");
    return it->second;
  }

  void ReadCulling() {
    ForEach("culling", false, [&](const TiledObject& o) {
      Expect(o, "cullingParent", {TiledShape::Point});
      // The size before the push is the index the new entry will get, so these two lines must stay
      // in this order.
      cullingIndexById[o.id] = int(map.cullingParents.size());
      map.cullingParents.push_back({o.name, BoolProperty(o, "canTurnOffCollider")});
    });
  }

  void House(const TiledObject& o) {
    Expect(o, "house", {TiledShape::Rectangle});
    MapHouse h;
    h.name = o.name;
    h.footprint = Rect(o);
    const int64_t level = IntProperty(o, "level");
    // Tested while still 64 bits wide, so a huge number can't be cut down into the valid range by
    // the conversion to int.
    if (level < 1 || level > 5)
      Fail(o.Describe() + ": property \"level\" is " + std::to_string(level) + "; it is 1 to 5");
    h.level = int(level);
    // A house has no default height, unlike barriers and scenery: leaving it out is an error.
    h.height = float(Positive(o, "height", std::nullopt));
    h.cullingParent = CullingParent(o);
    // Has to come before the next line, which moves h away.
    houses.push_back({h.footprint, o.Describe()});
    map.houses.push_back(std::move(h));
  }

  void Scenery(const TiledObject& o) {
    Expect(o, "scenery", {TiledShape::Rectangle, TiledShape::Point});
    MapScenery s;
    s.name = o.name;
    s.kind = TextProperty(o, "kind");
    if (s.kind.empty()) Fail(o.Describe() + ": property \"kind\" is missing");
    if (o.shape == TiledShape::Point) {
      const Vector3 p = Point(o);
      // The point becomes the centre of the square: a tree at x 10, z 5 covers x 9.5 to 10.5 and z
      // 4.5 to 5.5.
      s.footprint = {p.x - 0.5f, p.z - 0.5f, p.x + 0.5f, p.z + 0.5f};
    } else {
      s.footprint = Rect(o);
    }
    s.height = float(Positive(o, "height", 1.0));
    s.cullingParent = CullingParent(o);
    sceneryRects.push_back({s.footprint, o.Describe()});
    map.scenery.push_back(std::move(s));
  }

  // Stores the corners of the loop, then walks its legs to make sure that the route keeps to the
  // streets.
  void Police(const TiledObject& o) {
    Expect(o, "policeLoop", {TiledShape::Polyline, TiledShape::Polygon});
    if (!map.policeLoop.empty()) Fail(o.Describe() + ": the map has a second police loop");
    for (const TiledPoint& p : o.points) {
      const Vector3 w(WorldX(p.x), 0.0f, WorldZ(p.y));
      OnGround(o, w.x, w.z);
      map.policeLoop.push_back(w);
    }
    // The loop is driven back to its first point, so the closing leg must follow streets too.
    const size_t n = map.policeLoop.size();
    for (size_t i = 0; i < n; ++i) {
      // The modulo joins the last point to the first: with 4 points, the leg from index 3 leads
      // back to index 0.
      const Vector3 a = map.policeLoop[i], b = map.policeLoop[(i + 1) % n];
      // Samples lie at most 1 unit apart: a leg of 7.3 units gets 8 steps of about 0.91. The
      // minimum of 1 keeps two equal points from causing a division by zero below.
      const int steps = std::max(1, int(std::ceil(engine::Math::Magnitude(b - a))));
      // Runs up to and including steps, so both ends of the leg are tested.
      for (int s = 0; s <= steps; ++s) {
        const Vector3 p = a + (b - a) * (float(s) / float(steps));
        OnStreet(o, p, "the loop's leg " + std::to_string(i + 1));
      }
    }
  }

  // This layer mixes two classes, so the class picks the branch and Expect is left to check the
  // shape.
  void Mission(const TiledObject& o) {
    if (o.className == "escapeTruck") {
      Expect(o, "escapeTruck", {TiledShape::Polyline});
      // Must come before the points are indexed below.
      if (o.points.size() != 2)
        Fail(o.Describe() +
             ": an escape truck is a line of two points, its parking place and "
             "its destination");
      MapEscapeTruck t{o.name, {}, {}};
      t.park = Vector3(WorldX(o.points[0].x), 0.0f, WorldZ(o.points[0].y));
      t.target = Vector3(WorldX(o.points[1].x), 0.0f, WorldZ(o.points[1].y));
      OnGround(o, t.park.x, t.park.z);
      OnGround(o, t.target.x, t.target.z);
      // Both ends are kept as spots, so neither may lie inside a house, a barrier or scenery. The
      // line between them is not tested.
      spots.push_back({t.park, o.Describe() + " (its parking place)"});
      spots.push_back({t.target, o.Describe() + " (its destination)"});
      map.escapeTrucks.push_back(t);
    } else if (o.className == "cannon") {
      Expect(o, "cannon", {TiledShape::Point});
      map.cannons.push_back({o.name, Point(o), float(o.rotation)});
      spots.push_back({Point(o), o.Describe()});
    } else {
      Fail(o.Describe() + ": objects in this layer are of class \"escapeTruck\" or \"cannon\"");
    }
  }

  // The point has to lie in at least one street rectangle, edges included, so a route can cross
  // from one street to another that touches it.
  void OnStreet(const TiledObject& o, Vector3 p, const std::string& what) const {
    for (const MapRect& s : map.streets)
      if (s.Contains(p.x, p.z)) return;
    Fail(o.Describe() + ": " + what + " leaves the streets at " + Coords(p.x, p.z));
  }

  // ForEach has already made sure that these layers exist; this catches those that are empty.
  void CheckCounts() const {
    auto need = [&](bool ok, const char* what) {
      if (!ok) Fail(std::string("the map has no ") + what);
    };
    need(!map.houses.empty(), "house");
    need(!map.humanSpawns.empty(), "humanSpawn point");
    need(!map.soldierAreas.empty(), "soldierArea");
    need(!map.carSpots.empty(), "carSpawn point");
    need(!map.policeLoop.empty(), "policeLoop");
    need(leaderSeen, "leaderStart");
  }

  // Houses may touch each other or a street but not overlap them. Scenery and barriers are
  // compared with the spots alone, not with houses or streets.
  void CheckPlacement() const {
    for (size_t i = 0; i < houses.size(); ++i) {
      // Stopping at i compares each pair once and keeps a house from being compared with itself.
      for (size_t j = 0; j < i; ++j)
        if (houses[i].item.Overlaps(houses[j].item))
          Fail(houses[i].described + ": overlaps " + houses[j].described);
      for (size_t s = 0; s < map.streets.size(); ++s)
        if (houses[i].item.Overlaps(map.streets[s]))
          Fail(houses[i].described + ": stands on a street (street " + std::to_string(s + 1) +
               " of layer \"streets\")");
    }
    // Strict, unlike MapRect::Contains: a spot exactly on a wall line is accepted.
    auto inside = [](const MapRect& r, Vector3 p) {
      return p.x > r.minX && p.x < r.maxX && p.z > r.minZ && p.z < r.maxZ;
    };
    for (const Placed<Vector3>& spot : spots) {
      for (const Placed<MapRect>& h : houses)
        if (inside(h.item, spot.item)) Fail(spot.described + ": lies inside house " + h.described);
      for (const Placed<MapBarrier>& b : barriers)
        if (inside(b.item.footprint, spot.item))
          Fail(spot.described + ": lies inside barrier " + b.described);
      for (const Placed<MapRect>& s : sceneryRects)
        if (inside(s.item, spot.item))
          Fail(spot.described + ": lies inside scenery " + s.described);
    }
  }
};

}  // namespace

// The result carries either a map or an error text. Errors from the JSON library and from the map
// checks both end up in that text and do not reach the caller as exceptions.
CityMapLoadResult CityMapLoader::Parse(const std::string& text, const std::string& fileName) {
  CityMapLoadResult result;
  // With exceptions off, a syntax error yields a discarded value instead of a throw.
  engine::Json doc = engine::Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    // Parse again with exceptions only to learn where the text breaks.
    try {
      // Expected to throw, since the same text has just failed; the exception's message holds the
      // position. The line after it keeps an error in place should it not throw.
      const engine::Json again = engine::Json::parse(text);
      result.error = fileName + ": the file is not valid JSON";
    } catch (const engine::Json::exception& e) {
      result.error = fileName + ": the file is not valid JSON (" + e.what() + ")";
    }
    return result;
  }
  try {
    const TiledMap tiled = TiledMapReader::Read(doc);
    CityMap map = Builder(tiled).Build();
    // Set here because the Builder is not told the file name.
    map.file = fileName;
    result.map = std::move(map);
  } catch (const TiledError& e) {
    result.error = fileName + ": " + e.message;
  } catch (const engine::Json::exception& e) {
    result.error = fileName + ": " + e.what();
  }
  return result;
}

// An empty file opens without trouble and is then reported by Parse as invalid JSON.
CityMapLoadResult CityMapLoader::LoadFile(const std::string& path) {
  // Binary mode keeps the bytes as they are, without newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, path + ": the file cannot be read"};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return {std::nullopt, path + ": the file cannot be read"};
  return Parse(text.str(), path);
}

std::string CityMapLoader::DefaultMapPath(int mapIndex) {
  namespace fs = std::filesystem;
  // Goes up two levels from the data path: a/b/c leads to a, and the maps are looked for in
  // a/maps.
  const fs::path content = fs::path(ResourceHandler::GetDataPath()).parent_path().parent_path();
  // The index starts at 0 and the file names at 1, so index 0 is map1.tmj. Whether the file exists
  // is left for LoadFile to find out.
  return (content / "maps" / ("map" + std::to_string(mapIndex + 1) + ".tmj")).string();
}
