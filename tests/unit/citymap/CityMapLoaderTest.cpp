// The city map loader: a small valid map, one broken copy of it per fault, and the shipped maps.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "content/citymap/CityMapLoader.h"
#include "engine/core/Json.h"

namespace {

using engine::Json;

// World (x, z) to editor pixels on the fixture's 100 x 100 unit map at 8 pixels per unit.
double Px(double x) { return (x + 50.0) * 8.0; }
// The editor's y runs down while z runs up, so z = 50 is pixel 0 and z = -50 is pixel 800.
double Py(double z) { return (50.0 - z) * 8.0; }

Json Prop(const char* name, const char* type, Json value) {
  return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}
// The editor anchors a rectangle at its top left corner, and the top is the larger z, hence
// Py(z1). A house from 10 to 20 on both axes gets x 480, y 240 and sides of 80 pixels.
Json Rect(int id, const char* cls, double x0, double z0, double x1, double z1) {
  return {{"id", id},
          {"name", ""},
          {"type", cls},
          {"x", Px(x0)},
          {"y", Py(z1)},
          {"width", (x1 - x0) * 8.0},
          {"height", (z1 - z0) * 8.0},
          {"rotation", 0}};
}
Json Point(int id, const char* cls, double x, double z) {
  return {{"id", id},   {"name", ""}, {"type", cls}, {"point", true},
          {"x", Px(x)}, {"y", Py(z)}, {"width", 0},  {"height", 0}};
}
// Polyline points count from the object's own x and y. With both at 0, the points can be written
// as plain map pixels.
Json Line(int id, const char* cls, std::vector<std::pair<double, double>> pts) {
  Json o = {{"id", id}, {"type", cls}, {"x", 0}, {"y", 0}, {"polyline", Json::array()}};
  for (auto [x, z] : pts) o["polyline"].push_back({{"x", Px(x)}, {"y", Py(z)}});
  return o;
}
Json Layer(const char* name, Json objects) {
  return {{"type", "objectgroup"}, {"name", name}, {"objects", std::move(objects)}};
}

// Two crossing streets, one house with a culling parent, one of everything else.
Json ValidMap() {
  // Lies clear of both streets, which reach 5 units either side of the axes, and away from the
  // human spawn at (-20, 20). The house cases look it up by id 2.
  Json house = Rect(2, "house", 10, 10, 20, 20);
  house["name"] = "House A";
  // Keep this order: broken cases reach level as entry 0 and cullingParent as entry 2. The last
  // value is an object id, 11, not a position in a list.
  house["properties"] = {Prop("level", "int", 2), Prop("height", "float", 6.0),
                         Prop("cullingParent", "object", 11)};
  Json barrier = Rect(9, "barrier", 40, -2, 45, 2);
  barrier["properties"] = {Prop("height", "float", 3.0)};
  Json parent = Point(11, "cullingParent", -45, 45);
  parent["properties"] = {Prop("canTurnOffCollider", "bool", true)};
  Json car = Point(5, "carSpawn", 0, -20);
  car["rotation"] = 90;
  // The missing layer case erases entry 3, the humans, so the order counts. The soldier area is 25
  // units on each side, just above the least allowed 24.
  Json layers = {
      Layer("culling", {parent}),
      Layer("houses", {house}),
      Layer("streets", {Rect(12, "street", -50, -5, 50, 5), Rect(13, "street", -5, -50, 5, 50)}),
      Layer("humans", {Point(3, "humanSpawn", -20, 20)}),
      Layer("soldiers", {Rect(4, "soldierArea", -40, -40, -15, -15)}),
      Layer("cars", {car}),
      Layer("police", {Line(6, "policeLoop", {{-30, 0}, {30, 0}, {0, 0}})}),
      Layer("missions",
            {Line(7, "escapeTruck", {{-30, 30}, {-30, 40}}), Point(8, "cannon", 30, -30)}),
      Layer("barriers", {barrier}),
      Layer("leader", {Point(10, "leaderStart", 0, 0)}),
  };
  // 50 tiles of 16 pixels make 800 pixels, at 8 pixels per unit the 100 units that Px and Py
  // assume. Ids run from 2 to 13, so the next free one is 14. The version must stay the first
  // property, since two cases change or erase entry 0.
  return {{"type", "map"},
          {"orientation", "orthogonal"},
          {"infinite", false},
          {"width", 50},
          {"height", 50},
          {"tilewidth", 16},
          {"tileheight", 16},
          {"nextobjectid", 14},
          {"editorsettings", Json::object()},
          {"properties",
           {Prop("hordeMapVersion", "int", 1), Prop("pixelsPerUnit", "float", 8.0),
            Prop("title", "string", "Fixture")}},
          {"layers", layers}};
}

// Returns a reference, so a case edits the map in place. It searches the top level only and throws
// when nothing matches, so a stale name cannot leave the map unbroken unnoticed.
Json& LayerNamed(Json& map, const char* name) {
  for (Json& l : map["layers"])
    if (l["name"] == name) return l;
  throw std::runtime_error(std::string("fixture has no layer ") + name);
}
// The first match in layer order wins. Like LayerNamed, it does not search inside groups.
Json& ObjectWithId(Json& map, int id) {
  for (Json& l : map["layers"])
    for (Json& o : l["objects"])
      if (o["id"] == id) return o;
  throw std::runtime_error("fixture has no object " + std::to_string(id));
}

CityMapLoadResult Load(const Json& map) { return CityMapLoader::Parse(map.dump(), "city.tmj"); }

TEST(CityMapLoader, ReadsTheFixtureInWorldUnits) {
  const CityMapLoadResult r = Load(ValidMap());
  ASSERT_TRUE(r.map) << r.error;
  const CityMap& m = *r.map;
  EXPECT_EQ(m.title, "Fixture");
  EXPECT_FLOAT_EQ(m.sizeX, 100.0f);
  ASSERT_EQ(m.houses.size(), 1u);
  EXPECT_EQ(m.houses[0].name, "House A");
  EXPECT_EQ(m.houses[0].level, 2);
  EXPECT_FLOAT_EQ(m.houses[0].height, 6.0f);
  // The editor's y grows downwards: the rectangle's top edge is the house's far (+z) side.
  EXPECT_FLOAT_EQ(m.houses[0].footprint.minX, 10.0f);
  EXPECT_FLOAT_EQ(m.houses[0].footprint.maxX, 20.0f);
  // The top edge at pixel 240 gives z = 50 - 240 / 8 = 20 and the bottom edge at 320 gives z = 10,
  // so the bottom edge is the minimum.
  EXPECT_FLOAT_EQ(m.houses[0].footprint.minZ, 10.0f);
  EXPECT_FLOAT_EQ(m.houses[0].footprint.maxZ, 20.0f);
  ASSERT_EQ(m.cullingParents.size(), 1u);
  EXPECT_TRUE(m.cullingParents[0].canTurnOffCollider);
  // The file names object id 11; the loaded house holds the index into cullingParents instead.
  EXPECT_EQ(m.houses[0].cullingParent, 0);
  ASSERT_EQ(m.humanSpawns.size(), 1u);
  EXPECT_FLOAT_EQ(m.humanSpawns[0].x, -20.0f);
  EXPECT_FLOAT_EQ(m.humanSpawns[0].z, 20.0f);
  ASSERT_EQ(m.carSpots.size(), 1u);
  EXPECT_FLOAT_EQ(m.carSpots[0].yaw, 90.0f);
  EXPECT_EQ(m.policeLoop.size(), 3u);
  EXPECT_FLOAT_EQ(m.policeLoop[1].x, 30.0f);
  ASSERT_EQ(m.escapeTrucks.size(), 1u);
  EXPECT_FLOAT_EQ(m.escapeTrucks[0].target.z, 40.0f);
  EXPECT_EQ(m.cannons.size(), 1u);
  ASSERT_EQ(m.barriers.size(), 1u);
  EXPECT_FLOAT_EQ(m.barriers[0].height, 3.0f);
  EXPECT_FLOAT_EQ(m.leaderStart.x, 0.0f);
  EXPECT_TRUE(m.soldierAreas[0].area.Contains(-27.5f, -27.5f));
}

// Offsets of a layer and of the group around it add up, in pixels, and a negative offsety moves
// objects up, towards +z.
TEST(CityMapLoader, ReadsLayersNestedInGroupsWithTheirOffsets) {
  Json map = ValidMap();
  Json humans = LayerNamed(map, "humans");
  humans["offsetx"] = 8.0;  // one unit
  Json& layers = map["layers"];
  // The original has to go, or object 3 would be in the map twice. Erasing shifts the later layers
  // down and the loop steps over one, which is harmless as one layer has this name.
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i]["name"] == "humans") layers.erase(i);
  layers.push_back(
      {{"type", "group"}, {"name", "people"}, {"offsety", -16.0}, {"layers", {humans}}});
  layers.push_back({{"type", "tilelayer"}, {"name", "art"}, {"data", Json::array()}});
  const CityMapLoadResult r = Load(map);
  ASSERT_TRUE(r.map) << r.error;
  // x is -20 + 8 / 8 = -19 through the layer's offset; z is 20 + 16 / 8 = 22 through the group's.
  EXPECT_FLOAT_EQ(r.map->humanSpawns[0].x, -19.0f);
  EXPECT_FLOAT_EQ(r.map->humanSpawns[0].z, 22.0f);
}

struct BrokenCase {
  const char* name;
  std::function<void(Json&)> breakIt;
  const char* message;  // the whole message after "city.tmj: ", or a part of it
};

// Each case makes one kind of change to the valid map, so the error can be tied to it. Edits that
// use an index depend on the order set in ValidMap.
TEST(CityMapLoader, RefusesEachBrokenMapWithOneMessageNamingFileAndObject) {
  const std::vector<BrokenCase> cases = {
      {"missing layer", [](Json& m) { m["layers"].erase(3); },
       "city.tmj: the map has no object layer \"humans\""},
      {"house without level", [](Json& m) { ObjectWithId(m, 2)["properties"].erase(0); },
       "city.tmj: object 2 \"House A\" (house) in layer \"houses\": property \"level\" is "
       "missing"},
      {"spawn point inside a house",
       [](Json& m) {
         ObjectWithId(m, 3)["x"] = Px(15);
         ObjectWithId(m, 3)["y"] = Py(12);
       },
       "city.tmj: object 3 (humanSpawn) in layer \"humans\": lies inside house object 2 \"House "
       "A\" (house) in layer \"houses\""},
      {"police loop of one point",
       [](Json& m) {
         ObjectWithId(m, 6)["polyline"] = {{{"x", Px(0)}, {"y", Py(0)}}};
       },
       "city.tmj: object 6 (policeLoop) in layer \"police\": a line needs at least two points"},
      {"police loop leaving the streets",
       [](Json& m) {
         // The leg from (30, 0) to (-30, 30) now cuts across open ground: at x = 15 it is at z =
         // 7.5, outside both streets. Legs are counted from 1, so this is leg 2.
         ObjectWithId(m, 6)["polyline"][2] = {{"x", Px(-30)}, {"y", Py(30)}};
       },
       "object 6 (policeLoop) in layer \"police\": the loop's leg 2 leaves the streets"},
      {"no police loop", [](Json& m) { LayerNamed(m, "police")["objects"] = Json::array(); },
       "city.tmj: the map has no policeLoop"},
      {"house level out of range",
       [](Json& m) { ObjectWithId(m, 2)["properties"][0]["value"] = 6; },
       "property \"level\" is 6; it is 1 to 5"},
      {"level of the wrong type",
       [](Json& m) { ObjectWithId(m, 2)["properties"][0] = Prop("level", "string", "big"); },
       "object 2 \"House A\" (house) in layer \"houses\": property \"level\" is not an int"},
      {"duplicate id", [](Json& m) { ObjectWithId(m, 3)["id"] = 2; },
       "object 2 (humanSpawn) in layer \"humans\": the id is used by another object"},
      {"reference to a missing object",
       [](Json& m) { ObjectWithId(m, 2)["properties"][2]["value"] = 99; },
       "property \"cullingParent\" points at object 99, which the map does not have"},
      {"culling parent that is not one",
       [](Json& m) { ObjectWithId(m, 2)["properties"][2]["value"] = 3; },
       "points at object 3, which is not a cullingParent"},
      {"car off the streets",
       [](Json& m) {
         // Both coordinates have to move: at x = 0 or z = 0 the car would still be on one of the
         // crossing streets.
         ObjectWithId(m, 5)["x"] = Px(-20);
         ObjectWithId(m, 5)["y"] = Py(-20);
       },
       "object 5 (carSpawn) in layer \"cars\": the car's spawn point leaves the streets"},
      {"patrol area too small",
       [](Json& m) {
         // 20 by 23 units: the longer side is one unit short of the 24 required.
         ObjectWithId(m, 4)["width"] = 8.0 * 20;
         ObjectWithId(m, 4)["height"] = 8.0 * 23;
       },
       "object 4 (soldierArea) in layer \"soldiers\": a patrol area's longer side must be at "
       "least 24 units"},
      {"soldier spawning inside a barrier",
       [](Json& m) {
         // The barrier becomes 5 by 5 units, from -30 to -25 in x and z, centred on (-27.5,
         // -27.5), which is the middle of the soldier area.
         Json& b = ObjectWithId(m, 9);
         b["x"] = Px(-30);
         b["y"] = Py(-25);
         b["width"] = 40;
         b["height"] = 40;
       },
       "object 4 (soldierArea) in layer \"soldiers\" (its centre, the soldier's spawn point): "
       "lies inside barrier object 9 (barrier)"},
      {"house on a street", [](Json& m) { ObjectWithId(m, 2)["x"] = Px(2); },
       "object 2 \"House A\" (house) in layer \"houses\": stands on a street"},
      {"rotated house", [](Json& m) { ObjectWithId(m, 2)["rotation"] = 30; },
       "rotated rectangles are not read"},
      {"object outside the map", [](Json& m) { ObjectWithId(m, 10)["x"] = Px(60); },
       "object 10 (leaderStart) in layer \"leader\": lies outside the map"},
      {"second leader",
       [](Json& m) {
         LayerNamed(m, "leader")["objects"].push_back(Point(20, "leaderStart", 1, 1));
       },
       "object 20 (leaderStart) in layer \"leader\": the map has a second leader's start"},
      {"wrong class in a layer", [](Json& m) { ObjectWithId(m, 3)["type"] = "human"; },
       "object 3 (human) in layer \"humans\": objects in this layer are of class \"humanSpawn\""},
      {"point where a rectangle belongs", [](Json& m) { ObjectWithId(m, 2)["point"] = true; },
       "is a point; a house is a rectangle"},
      {"escape truck of three points",
       [](Json& m) {
         ObjectWithId(m, 7)["polyline"].push_back({{"x", 0}, {"y", 0}});
       },
       "an escape truck is a line of two points"},
      {"coordinate that is not a number", [](Json& m) { ObjectWithId(m, 3)["x"] = "1"; },
       "object 3 (humanSpawn) in layer \"humans\": \"x\" is not a number"},
      {"old property form",
       [](Json& m) {
         // These braces make an object that maps "level" to 2, where the loader expects a list of
         // name, type and value entries.
         ObjectWithId(m, 2)["properties"] = {{"level", 2}};
       },
       "properties are not a list"},
      {"unknown format version", [](Json& m) { m["properties"][0]["value"] = 2; },
       "the map has format version 2; this game reads version 1"},
      {"not a city map", [](Json& m) { m["properties"].erase(0); },
       "property \"hordeMapVersion\" is missing"},
      {"infinite map", [](Json& m) { m["infinite"] = true; }, "infinite maps are not read"},
      {"isometric map", [](Json& m) { m["orientation"] = "isometric"; },
       "only orthogonal maps are read"},
      {"template object", [](Json& m) { ObjectWithId(m, 3)["template"] = "human.tx"; },
       "detach the template"},
  };
  for (const BrokenCase& c : cases) {
    Json map = ValidMap();
    c.breakIt(map);
    const CityMapLoadResult r = Load(map);
    EXPECT_FALSE(r.map) << c.name;
    EXPECT_NE(r.error.find(c.message), std::string::npos)
        << c.name << ": got \"" << r.error << "\"";
    // rfind with start 0 can match only at the beginning, so this asks that every message, even
    // where the table holds just a part, starts with the file name.
    EXPECT_EQ(r.error.rfind("city.tmj: ", 0), 0u) << c.name << ": " << r.error;
  }
}

TEST(CityMapLoader, BadJsonAndUnreadableFilesGiveAMessageAndNoMap) {
  const CityMapLoadResult text = CityMapLoader::Parse("{\"layers\": [", "broken.tmj");
  EXPECT_FALSE(text.map);
  EXPECT_EQ(text.error.rfind("broken.tmj: the file is not valid JSON", 0), 0u) << text.error;
  const CityMapLoadResult empty = CityMapLoader::Parse("", "empty.tmj");
  EXPECT_FALSE(empty.map);
  EXPECT_NE(empty.error.find("not valid JSON"), std::string::npos);
  const CityMapLoadResult array = CityMapLoader::Parse("[1, 2]", "array.tmj");
  EXPECT_FALSE(array.map);
  EXPECT_NE(array.error.find("not a map"), std::string::npos);
  const CityMapLoadResult missing = CityMapLoader::LoadFile(HORDE_BINARY_DIR "/no-such.tmj");
  EXPECT_FALSE(missing.map);
  EXPECT_NE(missing.error.find("no-such.tmj: the file cannot be read"), std::string::npos);
}

// Every value of the fixture, in turn, replaced by a value of each other JSON kind: the loader
// answers each with a map or one message, never with an exception or a crash.
TEST(CityMapLoader, AnyValueOfTheWrongKindGivesAMessageNotACrash) {
  // -1 tries counts, sizes and ids below zero; 1e308 is a finite double far beyond the range of a
  // float.
  const Json replacements[] = {nullptr, "x", Json::array(), Json::object(), -1, 1e308, true};
  const Json original = ValidMap();
  // Flattening gives one entry per leaf, keyed by its path, such as "/layers/0/name", so a single
  // loop reaches values at any depth.
  const Json flat = original.flatten();
  int refused = 0;
  for (const auto& [pointer, value] : flat.items()) {
    for (const Json& r : replacements) {
      Json broken = flat;
      broken[pointer] = r;
      Json map;
      try {
        map = broken.unflatten();
      } catch (const Json::exception&) {
        continue;  // the replacement cannot stand in a document at that place
      }
      CityMapLoadResult result;
      ASSERT_NO_THROW(result = Load(map)) << pointer;
      // Exactly one of the two must be there: a map with an error text fails this, and so does
      // neither.
      EXPECT_NE(bool(result.map), !result.error.empty()) << pointer;
      if (!result.map) ++refused;
    }
  }
  // Guards the loop itself: if the replacements did not reach the loader, the checks above would
  // pass without testing anything.
  EXPECT_GT(refused, 100);
}

// ----- the shipped maps -----

Json ShippedTables() {
  std::ifstream in(HORDE_SOURCE_DIR "/content/data/tables.json");
  return Json::parse(in);
}

// Counts from 0 while the files count from 1: index 0 reads map1.tmj. ASSERT macros cannot be used
// in a function that returns a value, so a failed load is recorded and the caller gets an empty
// map.
CityMap ShippedMap(int index) {
  const std::string path =
      HORDE_SOURCE_DIR "/content/maps/map" + std::to_string(index + 1) + ".tmj";
  CityMapLoadResult r = CityMapLoader::LoadFile(path);
  if (!r.map) ADD_FAILURE() << r.error;
  return r.map ? std::move(*r.map) : CityMap{};
}

TEST(ShippedMaps, BothLoadAndAreDifferentCities) {
  const CityMap a = ShippedMap(0), b = ShippedMap(1);
  ASSERT_FALSE(a.houses.empty());
  ASSERT_FALSE(b.houses.empty());
  EXPECT_NE(a.title, b.title);
  EXPECT_NE(a.houses.size(), b.houses.size());
  // The sizes are compared first because std::equal reads as many points from b as a has, and
  // would run past the end of a shorter b.
  EXPECT_NE(a.policeLoop.size() == b.policeLoop.size() &&
                std::equal(a.policeLoop.begin(), a.policeLoop.end(), b.policeLoop.begin()),
            true);
  // Mixed house levels, and a ground larger than the culling circle (radius sqrt(4500)).
  for (const CityMap* m : {&a, &b}) {
    std::set<int> levels;
    for (const MapHouse& h : m->houses) levels.insert(h.level);
    EXPECT_GE(levels.size(), 4u) << m->file;
    // sqrt(4500) is about 67.08, rounded up to 67.1, so the shorter side must exceed 134.2 units.
    EXPECT_GT(std::min(m->sizeX, m->sizeZ), 2.0f * 67.1f) << m->file;
  }
}

// What each map must carry for the levels played on it: houses for the hardest destroy-buildings
// mission with a margin, escape trucks and cannons for the special levels.
TEST(ShippedMaps, CarryWhatTheirLevelsNeed) {
  const Json tables = ShippedTables();
  const CityMap maps[] = {ShippedMap(0), ShippedMap(1)};
  for (const Json& row : tables["LevelRequirements"]) {
    const int level = row["idLevel"];
    const int mission = row["idMisison"];
    // Ten levels per map: 0 to 9 use the first and 10 to 19 the second. A level of 20 or more
    // would index past the two maps.
    const CityMap& m = maps[level / 10];
    SCOPED_TRACE("level " + std::to_string(level));
    if (mission == 3) {  // destroy buildings: every required house and half as many again
      // The half is rounded up: a requirement of 7 needs 7 + 4 = 11 houses.
      const int hard = row["hardRequire"];
      EXPECT_GE(int(m.houses.size()), hard + (hard + 1) / 2);
    }
    if (mission == 4) {
      EXPECT_GE(m.escapeTrucks.size(), 2u);
    }
    if (mission == 5) {
      EXPECT_GE(m.cannons.size(), 1u);
    }
    // The closest-indicator search shows indicators only while three points are free.
    if (level % 10 == 9) {
      EXPECT_GE(m.escapeTrucks.size() + m.cannons.size(), 3u);
    }
  }
}

}  // namespace
