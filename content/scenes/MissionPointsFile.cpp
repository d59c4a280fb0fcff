/*
 * Turns the JSON text of a level's mission points into one layout per map, or into a single error
 * text. Load reads the file and passes the text to Parse, which checks the version and then walks
 * the maps, their lists and their points in file order. The first fault ends the walk, so a partly
 * checked set is not handed out. ReadPoint and ReadName report only what is wrong; Parse puts the
 * file, the map and the index in front.
 */
#include "content/scenes/MissionPointsFile.h"

#include <cmath>
#include <filesystem>
#include <set>

#include "game/data/DataFile.h"
#include "game/data/ResourceHandler.h"

namespace {

using engine::Json;

// Throws nothing: every check returns an error text, empty when the value is good.
std::string ReadPoint(const Json& obj, const char* key, const MapRect& ground,
                      engine::Vector3& out) {
  const auto it = obj.find(key);
  if (it == obj.end()) return std::string("has no \"") + key + "\"";
  if (!it->is_array() || it->size() != 3) return std::string("\"") + key + "\" is not [x, y, z]";
  float v[3];
  for (size_t i = 0; i < 3; ++i) {
    if (!(*it)[i].is_number()) return std::string("\"") + key + "\" is not [x, y, z]";
    v[i] = (*it)[i].get<float>();
    // Tested after the conversion, because a value that is finite as a double, such as 1e300, lies
    // outside the range of a float.
    if (!std::isfinite(v[i])) return std::string("\"") + key + "\" is not finite";
  }
  // Written before the ground test, so `out` may have changed even when an error comes back; use
  // it only after an empty text. The test looks at x and z, and any finite height passes.
  out = engine::Vector3(v[0], v[1], v[2]);
  if (!ground.Contains(out.x, out.z)) return std::string("\"") + key + "\" lies off the ground";
  return "";
}

std::string ReadName(const Json& obj, std::set<std::string>& names, std::string& out) {
  const auto it = obj.find("name");
  if (it == obj.end() || !it->is_string() || it->get<std::string>().empty()) return "has no name";
  out = it->get<std::string>();
  if (!names.insert(out).second) return "\"" + out + "\" is named twice";
  return "";
}

}  // namespace

// Replaces the last part of the data path: a/b gives a/test_level_missions.json.
std::string MissionPointsFile::TestLevelPath() {
  return (std::filesystem::path(ResourceHandler::GetDataPath()).parent_path() /
          "test_level_missions.json")
      .string();
}

MissionPointsLoadResult MissionPointsFile::Load(const std::string& path, const MapRect& ground) {
  std::string text, error;
  if (!DataFile::ReadText(path, text, error)) return {std::nullopt, path + ": " + error};
  return Parse(text, path, ground);
}

MissionPointsLoadResult MissionPointsFile::Parse(const std::string& text,
                                                 const std::string& fileName,
                                                 const MapRect& ground) {
  Json doc;
  std::string error;
  if (!DataFile::ParseVersioned(text, kFormatVersion, doc, error))
    return {std::nullopt, fileName + ": " + error};
  auto fail = [&](const std::string& what) {
    return MissionPointsLoadResult{std::nullopt, fileName + ": " + what};
  };
  const auto maps = doc.find("maps");
  if (maps == doc.end() || !maps->is_array() || maps->empty()) return fail("no \"maps\" list");
  std::vector<MissionPointsLayout> out;
  // One set for the whole file: a truck in maps[0] and a cannon in maps[1] may not share a name
  // either.
  std::set<std::string> names;
  for (size_t m = 0; m < maps->size(); ++m) {
    const Json& map = (*maps)[m];
    const std::string inMap = "maps[" + std::to_string(m) + "]";
    if (!map.is_object()) return fail(inMap + " is not an object");
    MissionPointsLayout layout;
    for (const char* list : {"escapeTrucks", "cannons"}) {
      const auto it = map.find(list);
      if (it == map.end()) continue;  // a map may have only one kind
      if (!it->is_array()) return fail(inMap + " \"" + list + "\" is not a list");
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& obj = (*it)[i];
        const std::string where = inMap + " " + list + "[" + std::to_string(i) + "] ";
        if (!obj.is_object()) return fail(where + "is not an object");
        std::string name;
        if (std::string e = ReadName(obj, names, name); !e.empty()) return fail(where + e);
        if (std::string(list) == "escapeTrucks") {
          MapEscapeTruck t;
          t.name = name;
          for (auto [key, at] : {std::pair{"park", &t.park}, std::pair{"target", &t.target}})
            if (std::string e = ReadPoint(obj, key, ground, *at); !e.empty())
              return fail(where + "\"" + name + "\" " + e);
          const engine::Vector3 d = t.target - t.park;
          // Measured flat: from (0, 0, 0) to (3, 9, 4) is hypot(3, 4) = 5, which just passes, as
          // the 9 units of height do not count. The same flat direction gives the truck its yaw in
          // BuildTruck, which needs two distinct places.
          if (std::hypot(d.x, d.z) < kMinDrive)
            return fail(where + "\"" + name + "\" drives less than 5 units");
          layout.escapeTrucks.push_back(t);
        } else {
          MapSpot c;
          c.name = name;
          if (std::string e = ReadPoint(obj, "position", ground, c.position); !e.empty())
            return fail(where + "\"" + name + "\" " + e);
          // Optional: without the key the yaw keeps the default of MapSpot.
          if (const auto yaw = obj.find("yaw"); yaw != obj.end()) {
            if (!yaw->is_number() || !std::isfinite(yaw->get<float>()))
              return fail(where + "\"" + name + "\" has a yaw that is not a number");
            c.yaw = yaw->get<float>();
          }
          layout.cannons.push_back(c);
        }
      }
    }
    // An empty list counts the same as a missing one.
    if (layout.escapeTrucks.empty() && layout.cannons.empty())
      return fail(inMap + " has no escape truck and no cannon");
    out.push_back(std::move(layout));
  }
  return {std::move(out), ""};
}
