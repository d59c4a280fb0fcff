/*
 * Turns a parsed JSON document into a TiledMap, or throws TiledError at the first fault, so the
 * caller gets a whole map or none. Read checks the head of the document, then Layers walks the
 * layer tree and has Object build each entry of an object layer, summing layer offsets on the way
 * down. Reader carries the growing map and the ids seen so far through that walk. References are
 * checked last, because a property may point at an object that stands later in the file.
 */
#include "content/citymap/TiledMapReader.h"

#include <cmath>
#include <set>

namespace {

using engine::Json;

[[noreturn]] void Fail(const std::string& message) { throw TiledError{message}; }

// Only an absent member gives the fallback; one that is present with another type, null included,
// is a fault.
double Number(const Json& owner, const char* key, double fallback, const std::string& where) {
  auto it = owner.find(key);
  if (it == owner.end()) return fallback;
  if (!it->is_number()) Fail(where + ": \"" + key + "\" is not a number");
  const double v = it->get<double>();
  if (!std::isfinite(v)) Fail(where + ": \"" + key + "\" is not a finite number");
  return v;
}

// There is no fallback here: absence is a fault, and so is a number written with a fraction, such
// as 3.0, because the JSON library stores it as floating point.
int64_t Integer(const Json& owner, const char* key, const std::string& where) {
  auto it = owner.find(key);
  if (it == owner.end()) Fail(where + ": \"" + key + "\" is missing");
  if (!it->is_number_integer()) Fail(where + ": \"" + key + "\" is not a whole number");
  return it->get<int64_t>();
}

// An absent member and an empty text both come back empty, so a caller that must tell them apart
// has to ask the JSON object first.
std::string Text(const Json& owner, const char* key, const std::string& where) {
  auto it = owner.find(key);
  if (it == owner.end()) return {};
  if (!it->is_string()) Fail(where + ": \"" + key + "\" is not a text");
  return it->get<std::string>();
}

bool Flag(const Json& owner, const char* key, const std::string& where) {
  auto it = owner.find(key);
  if (it == owner.end()) return false;
  if (!it->is_boolean()) Fail(where + ": \"" + key + "\" is not true or false");
  return it->get<bool>();
}

std::map<std::string, TiledProperty> Properties(const Json& owner, const std::string& where) {
  std::map<std::string, TiledProperty> out;
  auto it = owner.find("properties");
  if (it == owner.end()) return out;
  if (!it->is_array())
    Fail(where +
         ": properties are not a list (maps saved before format 1.2 are not read; "
         "save the map again with a newer editor)");
  for (const Json& p : *it) {
    if (!p.is_object()) Fail(where + ": a property is not an object");
    const std::string name = Text(p, "name", where);
    if (name.empty()) Fail(where + ": a property has no name");
    const std::string at = where + ": property \"" + name + "\"";
    TiledProperty prop;
    // A property without a type counts as text.
    prop.type = p.contains("type") ? Text(p, "type", at) : "string";
    auto v = p.find("value");
    if (v == p.end()) Fail(at + " has no value");
    if (prop.type == "string" || prop.type == "color" || prop.type == "file") {
      if (!v->is_string()) Fail(at + " is not a text");
      prop.value = v->get<std::string>();
    } else if (prop.type == "int" || prop.type == "object") {
      // Numbers and object references share the int64_t alternative of the variant, so later code
      // must look at the type to tell them apart.
      if (!v->is_number_integer()) Fail(at + " is not a whole number");
      prop.value = v->get<int64_t>();
    } else if (prop.type == "float") {
      // Whole numbers are accepted too: a float property written as 8 is stored as the double 8.0,
      // so the variant always holds a double for this type.
      if (!v->is_number()) Fail(at + " is not a number");
      const double d = v->get<double>();
      if (!std::isfinite(d)) Fail(at + " is not a finite number");
      prop.value = d;
    } else if (prop.type == "bool") {
      if (!v->is_boolean()) Fail(at + " is not true or false");
      prop.value = v->get<bool>();
    } else {
      Fail(at + " has the type \"" + prop.type + "\", which city maps do not use");
    }
    // emplace keeps the first entry when the name exists, and its result reveals the duplicate.
    if (!out.emplace(name, std::move(prop)).second) Fail(at + " is given twice");
  }
  return out;
}

struct Reader {
  TiledMap map;
  // Ids from all object layers, so they must be unique across the map and not just within one
  // layer.
  std::set<int64_t> ids;

  TiledObject Object(const Json& j, const std::string& layer, double dx, double dy) {
    // Used for messages until id, name and class are read; after that Describe gives the fuller
    // wording.
    const std::string inLayer = "an object in layer \"" + layer + "\"";
    if (!j.is_object()) Fail(inLayer + " is not an object");
    TiledObject o;
    o.layer = layer;
    o.id = Integer(j, "id", inLayer);
    o.name = Text(j, "name", inLayer);
    // A "type" member wins even when it is empty; "class" is read only when "type" is absent.
    o.className = j.contains("type") ? Text(j, "type", inLayer) : Text(j, "class", inLayer);
    const std::string where = o.Describe();
    if (!ids.insert(o.id).second) Fail(where + ": the id is used by another object");
    if (j.contains("template"))
      Fail(where + ": objects from template files are not read; detach the template");
    if (j.contains("gid")) Fail(where + ": tile objects are not read");
    o.x = Number(j, "x", 0.0, where) + dx;
    o.y = Number(j, "y", 0.0, where) + dy;
    o.width = Number(j, "width", 0.0, where);
    o.height = Number(j, "height", 0.0, where);
    o.rotation = Number(j, "rotation", 0.0, where);
    if (o.width < 0.0 || o.height < 0.0) Fail(where + ": negative width or height");
    o.properties = Properties(j, where);
    // The shape flags are tested in order, point before ellipse before lines. With none of them
    // the object keeps the default, Rectangle.
    if (Flag(j, "point", where)) {
      o.shape = TiledShape::Point;
    } else if (Flag(j, "ellipse", where)) {
      o.shape = TiledShape::Ellipse;
    } else if (j.contains("polyline") || j.contains("polygon")) {
      const bool line = j.contains("polyline");
      o.shape = line ? TiledShape::Polyline : TiledShape::Polygon;
      const Json& pts = j.at(line ? "polyline" : "polygon");
      if (!pts.is_array()) Fail(where + ": the points are not a list");
      for (const Json& p : pts) {
        if (!p.is_object()) Fail(where + ": a point is not an object");
        // Line points are stored relative to the object, whose x and y already include the layer
        // offsets. With a layer offset of 32, an object at x 100 and a point at x 10, the result
        // is 142. The rotation is not applied here.
        o.points.push_back({o.x + Number(p, "x", 0.0, where), o.y + Number(p, "y", 0.0, where)});
      }
      if (o.points.size() < 2) Fail(where + ": a line needs at least two points");
    }
    return o;
  }

  void Layers(const Json& owner, const std::string& where, double dx, double dy) {
    auto it = owner.find("layers");
    if (it == owner.end()) Fail(where + ": \"layers\" is missing");
    if (!it->is_array()) Fail(where + ": \"layers\" is not a list");
    for (const Json& l : *it) {
      if (!l.is_object()) Fail(where + ": a layer is not an object");
      const std::string name = Text(l, "name", "a layer");
      const std::string at = "layer \"" + name + "\"";
      const std::string type = Text(l, "type", at);
      // Offsets add up through nested groups: a group at 10 holding a layer at 5 places that
      // layer's objects at 15.
      const double ox = dx + Number(l, "offsetx", 0.0, at);
      const double oy = dy + Number(l, "offsety", 0.0, at);
      if (type == "group") {
        Layers(l, at, ox, oy);
      } else if (type == "objectgroup") {
        // Groups are flattened into one list, so names must differ even between groups; FindLayer
        // would return just the first of two equal names.
        for (const TiledObjectLayer& seen : map.layers)
          if (seen.name == name) Fail(at + " is given twice");
        TiledObjectLayer layer{name, {}};
        Properties(l, at);  // checked, not used
        if (auto objs = l.find("objects"); objs != l.end()) {
          if (!objs->is_array()) Fail(at + ": \"objects\" is not a list");
          for (const Json& o : *objs) layer.objects.push_back(Object(o, name, ox, oy));
        }
        map.layers.push_back(std::move(layer));
      }
      // Tile and image layers carry nothing a city map reads.
    }
  }

  void CheckReferences() {
    auto check = [&](const std::map<std::string, TiledProperty>& props, const std::string& where) {
      for (const auto& [name, p] : props) {
        if (p.type != "object") continue;
        const int64_t id = std::get<int64_t>(p.value);
        // Id 0 means no object and is skipped. The std::get above relies on Properties storing an
        // int64_t for each "object" property.
        if (id != 0 && !ids.count(id))
          Fail(where + ": property \"" + name + "\" points at object " + std::to_string(id) +
               ", which the map does not have");
      }
    };
    check(map.properties, "the map");
    for (const TiledObjectLayer& layer : map.layers)
      for (const TiledObject& o : layer.objects) check(o.properties, o.Describe());
  }
};

}  // namespace

TiledMap TiledMapReader::Read(const Json& doc) {
  if (!doc.is_object()) Fail("the file is not a map (no JSON object at the top)");
  if (doc.contains("type") && Text(doc, "type", "the map") != "map")
    Fail("the file is not a map (\"type\" is not \"map\")");
  // A missing orientation reads as empty text and is refused here as well.
  if (const std::string o = Text(doc, "orientation", "the map"); o != "orthogonal")
    Fail("the map's orientation is \"" + o + "\"; only orthogonal maps are read");
  if (Flag(doc, "infinite", "the map")) Fail("infinite maps are not read; give the map a size");
  Reader r;
  r.map.width = Integer(doc, "width", "the map");
  r.map.height = Integer(doc, "height", "the map");
  r.map.tileWidth = Integer(doc, "tilewidth", "the map");
  r.map.tileHeight = Integer(doc, "tileheight", "the map");
  if (r.map.width <= 0 || r.map.height <= 0 || r.map.tileWidth <= 0 || r.map.tileHeight <= 0)
    Fail("the map's size and tile size must be positive");
  r.map.properties = Properties(doc, "the map");
  r.Layers(doc, "the map", 0.0, 0.0);
  r.CheckReferences();
  // The map is a member of a local, which return would copy, so the move is written out.
  return std::move(r.map);
}
