/*
 * Reads a JSON level file into a PopulationLayout and gathers faults in a list of messages instead
 * of stopping at the first wrong field. ReadFile loads the text and puts the path before each
 * message; ReadText parses it, checks the version and fills the layout through Fields; Validate
 * then judges the values. Fields writes to the same error list that ReadText was given, and growth
 * of that list is what marks the reading as failed. A layout is returned only when both reading
 * and validation found nothing.
 */
#include "content/levels/PopulationLayoutReader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Json.h"
#include "game/data/ResourceHandler.h"

namespace content {
namespace {

using engine::Json;

// Typed access to JSON members that records a fault and carries on. After a fault the output keeps
// its earlier value, usually a struct default, so a caller must look at the error list before it
// uses the result. The list is held by reference and has to outlive this object.
class Fields {
 public:
  explicit Fields(std::vector<std::string>& errors) : errors_(errors) {}

  void Fail(const std::string& where, const std::string& what) {
    errors_.push_back(where + ": " + what);
  }

  // A number member; `required` members that are absent are faults, others keep `out`.
  void Number(const Json& obj, const char* key, const std::string& where, float& out,
              bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Fail(where, std::string("\"") + key + "\" is missing");
      return;
    }
    if (!it->is_number()) {
      // The message names the full place of the value, for example "houses[2].width: must be a
      // number".
      Fail(where + "." + key, "must be a number");
      return;
    }
    const double v = it->get<double>();
    if (!std::isfinite(v)) {
      Fail(where + "." + key, "must be finite");
      return;
    }
    out = static_cast<float>(v);
  }
  // Unlike Number, this has no optional form: an absent member is a fault.
  void Integer(const Json& obj, const char* key, const std::string& where, int& out) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      Fail(where, std::string("\"") + key + "\" is missing");
      return;
    }
    if (!it->is_number_integer()) {
      Fail(where + "." + key, "must be a whole number");
      return;
    }
    out = it->get<int>();
  }
  // [x, z]
  bool Point(const Json& v, const std::string& where, GroundPoint& out) {
    // The order matters: the size is tested before v[0] and v[1] are touched, since indexing past
    // the end of a const JSON array is undefined.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      Fail(where, "must be a pair of numbers [x, z]");
      return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  }
  // The array member `key`, or null (a fault when it is there but no array).
  const Json* List(const Json& root, const char* key) {
    auto it = root.find(key);
    // An absent list is no fault; the caller skips its loop and the layout's list stays empty.
    if (it == root.end()) return nullptr;
    if (!it->is_array()) {
      Fail(key, "must be a list");
      return nullptr;
    }
    // The pointer leads into the document, so it is valid only as long as root lives unchanged.
    return &*it;
  }
  bool Object(const Json& v, const std::string& where) {
    if (v.is_object()) return true;
    Fail(where, "must be an object");
    return false;
  }

 private:
  std::vector<std::string>& errors_;
};

// The index counts from 0, as in the JSON list: the third house is "houses[2]".
std::string At(const char* list, size_t i) {
  return std::string(list) + "[" + std::to_string(i) + "]";
}

// The edge counts as inside: with half 80 the point (80, -80) passes and (80.5, 0) does not. A NaN
// coordinate fails the comparison and so counts as outside.
bool Inside(const GroundPoint& p, float half) {
  return std::fabs(p.x) <= half && std::fabs(p.z) <= half;
}

}  // namespace

std::optional<PopulationLayout> PopulationLayoutReader::ReadFile(const std::string& path,
                                                                 std::vector<std::string>& errors) {
  std::ifstream in(path);
  if (!in) {
    errors.push_back(path + ": cannot be read");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // A list of its own lets the path be added to just this file's messages, leaving entries already
  // in the caller's list as they are.
  std::vector<std::string> local;
  auto layout = ReadText(text.str(), local);
  for (const std::string& e : local) errors.push_back(path + ": " + e);
  return layout;
}

std::optional<PopulationLayout> PopulationLayoutReader::ReadText(const std::string& text,
                                                                 std::vector<std::string>& errors) {
  // The caller's list may already hold messages, so success is judged by growth from this size and
  // not by emptiness.
  const size_t before = errors.size();
  // The last argument turns exceptions off; bad text then gives a discarded value, tested next.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    errors.push_back("not valid JSON");
    return std::nullopt;
  }
  if (!root.is_object()) {
    errors.push_back("the level file must hold one JSON object");
    return std::nullopt;
  }
  Fields f(errors);
  auto version = root.find("formatVersion");
  if (version == root.end() || !version->is_number_integer()) {
    f.Fail("formatVersion", "is missing");
    return std::nullopt;
  }
  // A wrong version ends the reading at once, before any other field is interpreted.
  if (version->get<int>() != PopulationLayout::kFormatVersion) {
    f.Fail("formatVersion", std::to_string(version->get<int>()) +
                                " is not a version this game reads (it reads " +
                                std::to_string(PopulationLayout::kFormatVersion) + ")");
    return std::nullopt;
  }

  PopulationLayout layout;
  f.Number(root, "halfSize", "level", layout.halfSize, true);
  if (const Json* list = f.List(root, "houses")) {
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& h = (*list)[i];
      const std::string where = At("houses", i);
      // A skipped entry still advances i, so later messages keep the positions of the file.
      if (!f.Object(h, where)) continue;
      HouseLayout house;
      if (auto name = h.find("name"); name != h.end()) {
        if (name->is_string())
          house.name = name->get<std::string>();
        else
          f.Fail(where + ".name", "must be text");
      }
      f.Number(h, "x", where, house.center.x, true);
      f.Number(h, "z", where, house.center.z, true);
      f.Number(h, "width", where, house.width, true);
      f.Number(h, "depth", where, house.depth, true);
      f.Number(h, "height", where, house.height, true);
      f.Integer(h, "level", where, house.level);
      // Default names count from 1 while messages count from 0, so an unnamed entry houses[2]
      // becomes "House 3". This has to come before Validate, which puts the name in its messages.
      if (house.name.empty()) house.name = "House " + std::to_string(i + 1);
      layout.houses.push_back(house);
    }
  }
  if (const Json* list = f.List(root, "humanSpawnPoints")) {
    for (size_t i = 0; i < list->size(); ++i) {
      GroundPoint p;
      if (f.Point((*list)[i], At("humanSpawnPoints", i), p)) layout.humanSpawnPoints.push_back(p);
    }
  }
  if (const Json* list = f.List(root, "soldierAreas")) {
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& a = (*list)[i];
      const std::string where = At("soldierAreas", i);
      if (!f.Object(a, where)) continue;
      PatrolArea area;
      f.Number(a, "x", where, area.center.x, true);
      f.Number(a, "z", where, area.center.z, true);
      f.Number(a, "halfX", where, area.halfX, true);
      f.Number(a, "halfZ", where, area.halfZ, true);
      layout.soldierAreas.push_back(area);
    }
  }
  if (const Json* list = f.List(root, "carPoints")) {
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& c = (*list)[i];
      const std::string where = At("carPoints", i);
      if (!f.Object(c, where)) continue;
      CarPoint car;
      f.Number(c, "x", where, car.at.x, true);
      f.Number(c, "z", where, car.at.z, true);
      // The heading may be left out; the car then keeps yaw 0 and faces north.
      f.Number(c, "yaw", where, car.yaw, false);
      layout.carPoints.push_back(car);
    }
  }
  if (const Json* list = f.List(root, "policeLoop")) {
    for (size_t i = 0; i < list->size(); ++i) {
      GroundPoint p;
      if (f.Point((*list)[i], At("policeLoop", i), p)) layout.policeLoop.push_back(p);
    }
  }
  // The whole object and each of its members are optional; what is absent keeps the defaults of
  // MeteorSettings.
  if (auto m = root.find("meteors"); m != root.end()) {
    if (f.Object(*m, "meteors")) {
      f.Number(*m, "timeToWaitFirst", "meteors", layout.meteors.timeToWaitFirst, false);
      f.Number(*m, "offsetY", "meteors", layout.meteors.offsetY, false);
      f.Number(*m, "power", "meteors", layout.meteors.power, false);
    }
  }
  // Mission points must bring a name that is not empty. Houses get a made-up one instead.
  auto name = [&f](const Json& obj, const std::string& where, std::string& out) {
    auto it = obj.find("name");
    if (it == obj.end() || !it->is_string() || it->get<std::string>().empty())
      f.Fail(where, "needs a name");
    else
      out = it->get<std::string>();
  };
  if (const Json* list = f.List(root, "escapeTrucks")) {
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& t = (*list)[i];
      const std::string where = At("escapeTrucks", i);
      if (!f.Object(t, where)) continue;
      EscapeTruckLayout truck;
      name(t, where, truck.name);
      // Pairs each JSON key with the field it fills, so both points go through the same checks.
      // Point's result is dropped because it has already recorded the fault.
      for (auto [key, at] : {std::pair{"park", &truck.park}, std::pair{"target", &truck.target}}) {
        if (auto it = t.find(key); it == t.end())
          f.Fail(where, std::string("\"") + key + "\" is missing");
        else
          (void)f.Point(*it, where + "." + key, *at);
      }
      layout.escapeTrucks.push_back(truck);
    }
  }
  if (const Json* list = f.List(root, "cannons")) {
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& c = (*list)[i];
      const std::string where = At("cannons", i);
      if (!f.Object(c, where)) continue;
      CannonLayout cannon;
      name(c, where, cannon.name);
      f.Number(c, "x", where, cannon.at.x, true);
      f.Number(c, "z", where, cannon.at.z, true);
      f.Number(c, "yaw", where, cannon.yaw, false);
      layout.cannons.push_back(cannon);
    }
  }
  // Validation waits for a reading without faults. Otherwise it would judge defaults left behind
  // by failed fields, and its indexes could be off, since bad points are not added to their lists.
  if (errors.size() != before) return std::nullopt;
  std::vector<std::string> faults = Validate(layout);
  if (!faults.empty()) {
    errors.insert(errors.end(), faults.begin(), faults.end());
    return std::nullopt;
  }
  return layout;
}

// Goes through the whole layout without stopping, so one call reports the faults of each section
// together; an empty result means the layout passed. It does not change the layout.
std::vector<std::string> PopulationLayoutReader::Validate(const PopulationLayout& layout) {
  std::vector<std::string> out;
  auto fail = [&out](const std::string& where, const std::string& what) {
    out.push_back(where + ": " + what);
  };
  const float half = layout.halfSize;
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // too.
  if (!(half > 0.0f)) fail("halfSize", "must be above 0");
  for (size_t i = 0; i < layout.houses.size(); ++i) {
    const HouseLayout& h = layout.houses[i];
    const std::string where = At("houses", i) + " (" + h.name + ")";
    if (!(h.width > 0.0f && h.depth > 0.0f && h.height > 0.0f))
      fail(where, "width, depth and height must be above 0");
    if (h.level < 1 || h.level > 5)
      fail(where, "level " + std::to_string(h.level) + " is not 1 to 5");
    // Only the centre is tested, not the footprint: with halfSize 80, a house of width 8 centred
    // at x 78 is accepted.
    if (!Inside(h.center, half)) fail(where, "stands outside the ground");
  }
  for (size_t i = 0; i < layout.humanSpawnPoints.size(); ++i)
    if (!Inside(layout.humanSpawnPoints[i], half))
      fail(At("humanSpawnPoints", i), "lies outside the ground");
  for (size_t i = 0; i < layout.soldierAreas.size(); ++i) {
    const PatrolArea& a = layout.soldierAreas[i];
    if (!(a.halfX > 0.0f && a.halfZ > 0.0f))
      fail(At("soldierAreas", i), "halfX and halfZ must be above 0");
    if (!Inside(a.center, half)) fail(At("soldierAreas", i), "lies outside the ground");
  }
  for (size_t i = 0; i < layout.carPoints.size(); ++i)
    if (!Inside(layout.carPoints[i].at, half)) fail(At("carPoints", i), "lies outside the ground");
  // No points at all means no loop and is accepted, but a single point gives no stretch to drive.
  if (layout.policeLoop.size() == 1) fail("policeLoop", "needs two points or more (or none)");
  for (size_t i = 0; i < layout.policeLoop.size(); ++i)
    if (!Inside(layout.policeLoop[i], half)) fail(At("policeLoop", i), "lies outside the ground");
  const MeteorSettings& m = layout.meteors;
  // Zero is accepted for the waiting time and the power, while the height must be strictly above
  // 0.
  if (m.timeToWaitFirst < 0.0f) fail("meteors.timeToWaitFirst", "must not be negative");
  if (!(m.offsetY > 0.0f)) fail("meteors.offsetY", "must be above 0");
  if (m.power < 0.0f) fail("meteors.power", "must not be negative");
  // One set serves trucks and cannons, so a cannon may not carry a truck's name either.
  std::set<std::string> names;  // the scene and the dump tell mission points apart by name
  for (size_t i = 0; i < layout.escapeTrucks.size(); ++i) {
    const EscapeTruckLayout& t = layout.escapeTrucks[i];
    const std::string where = At("escapeTrucks", i) + " (" + t.name + ")";
    if (!names.insert(t.name).second) fail(where, "has the name of another mission point");
    if (!Inside(t.park, half) || !Inside(t.target, half)) fail(where, "lies outside the ground");
    // Measures the straight line between the two points: from (0, 0) to (3, 3) is about 4.24. The
    // message spells out the limit, so it must be changed together with kMinTruckDrive.
    if (std::hypot(t.target.x - t.park.x, t.target.z - t.park.z) < kMinTruckDrive)
      fail(where, "drives less than 5 units");
  }
  for (size_t i = 0; i < layout.cannons.size(); ++i) {
    const CannonLayout& c = layout.cannons[i];
    const std::string where = At("cannons", i) + " (" + c.name + ")";
    if (!names.insert(c.name).second) fail(where, "has the name of another mission point");
    if (!Inside(c.at, half)) fail(where, "lies outside the ground");
  }
  return out;
}

std::string PopulationLayoutReader::TestLevelPath() {
  namespace fs = std::filesystem;
  // Each parent_path drops the last component, so a data path "root/a/b" gives
  // "root/levels/test_level.json". A separator at the end of the path would use up one of the two
  // steps.
  return (fs::path(ResourceHandler::GetDataPath()).parent_path().parent_path() / "levels" /
          "test_level.json")
      .string();
}

}  // namespace content
