/*
 * Reads one level's culling set-up from versioned JSON and refuses whatever it does not recognise.
 * Read loads the file's text and gives it to Parse, which finds the level and checks its members
 * through Number, Flag and OnlyKnown. Those helpers stop at the first problem and describe it in a
 * reason that Parse prefixes with the place. Values gather in a local object that is copied to the
 * caller only after every check has passed.
 */
#include "game/culling/CullingSettings.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <limits>

#include "engine/core/Json.h"
#include "game/data/DataFile.h"
#include "game/data/ResourceHandler.h"

using engine::Json;

namespace {

// An absent member counts as success and leaves `out` at its default.
bool Number(const Json& level, const char* name, float& out, std::string& error) {
  auto it = level.find(name);
  if (it == level.end()) return true;
  // The range is checked as a double before narrowing: 1e39 is finite as a double but beyond the
  // largest float, so it is refused instead of being converted.
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() <= 0.0 ||
      it->get<double>() > double(std::numeric_limits<float>::max())) {
    error = std::string("\"") + name + "\" must be a positive number, found " + it->dump();
    return false;
  }
  out = static_cast<float>(it->get<double>());
  return true;
}

bool Flag(const Json& object, const char* name, bool& out, std::string& error) {
  auto it = object.find(name);
  if (it == object.end()) return true;
  // No conversion is attempted: 0, 1 and "true" are refused.
  if (!it->is_boolean()) {
    error = std::string("\"") + name + "\" must be true or false, found " + it->dump();
    return false;
  }
  out = it->get<bool>();
  return true;
}

// A member this build does not know is most likely a typo that would silently leave a default.
bool OnlyKnown(const Json& object, std::initializer_list<const char*> known, std::string& error) {
  // `object` must really be a JSON object, since key() throws for an array's iterator; Parse
  // checks the type before each call. Names are compared as text and are case-sensitive.
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) {
      error = "unknown member \"" + it.key() + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace

bool CullingSettings::Read(const std::string& path, const std::string& level, CullingSettings& out,
                           std::string& error) {
  std::string text;
  if (!DataFile::ReadText(path, text, error)) return false;
  return Parse(text, level, out, error);
}

bool CullingSettings::Parse(const std::string& text, const std::string& level, CullingSettings& out,
                            std::string& error) {
  Json root;
  if (!DataFile::ParseVersioned(text, kFormatVersion, root, error)) return false;
  auto levels = root.find("levels");
  if (levels == root.end() || !levels->is_object()) {
    error = "no \"levels\" object";
    return false;
  }
  auto found = levels->find(level);
  if (found == levels->end()) {
    error = "no culling set-up for level \"" + level + "\"";
    return false;
  }
  const Json& l = *found;
  if (!l.is_object()) {
    error = "level \"" + level + "\" must be an object";
    return false;
  }
  // Starts from the defaults in the class, not from what `out` holds, so values of an earlier
  // level do not carry over.
  CullingSettings s;
  const std::string where = "level \"" + level + "\": ";
  // Builds messages such as: level "test": scenery[1]: unknown member "x". The failures above name
  // the level themselves.
  auto fail = [&](const std::string& reason) {
    error = where + reason;
    return false;
  };
  std::string reason;
  // A new level member must be added to this list as well as read below, or files that use it are
  // refused. The || chain stops at the first failure, so `reason` describes that one.
  if (!OnlyKnown(l, {"refreshTime", "radiusToCheck", "scenery", "horde", "pooledActors"}, reason) ||
      !Number(l, "refreshTime", s.refreshTime, reason) ||
      !Number(l, "radiusToCheck", s.radiusToCheck, reason) ||
      !Flag(l, "pooledActors", s.pooledActors, reason))
    return fail(reason);

  if (auto horde = l.find("horde"); horde != l.end()) {
    // A boolean sets only whether the list runs and leaves hordeColliders at its default; an
    // object sets only the colliders and leaves `horde` true.
    if (horde->is_boolean()) {
      s.horde = horde->get<bool>();
    } else if (horde->is_object()) {
      if (!OnlyKnown(*horde, {"canTurnOffCollider"}, reason) ||
          !Flag(*horde, "canTurnOffCollider", s.hordeColliders, reason))
        return fail("horde: " + reason);
    } else {
      return fail("\"horde\" must be an object or false, found " + horde->dump());
    }
  }

  if (auto scenery = l.find("scenery"); scenery != l.end()) {
    if (!scenery->is_array()) return fail("\"scenery\" must be a list");
    for (size_t i = 0; i < scenery->size(); ++i) {
      const Json& entry = (*scenery)[i];
      const std::string at = "scenery[" + std::to_string(i) + "]: ";
      if (!entry.is_object()) return fail(at + "must be an object");
      if (!OnlyKnown(entry, {"parent", "canTurnOffCollider"}, reason)) return fail(at + reason);
      auto parent = entry.find("parent");
      // The parent is the one required member of a scenery entry; the collider flag may be left
      // out.
      if (parent == entry.end() || !parent->is_string() || parent->get<std::string>().empty())
        return fail(at + "\"parent\" must name a scene object");
      Scenery item;
      item.parent = parent->get<std::string>();
      if (!Flag(entry, "canTurnOffCollider", item.canTurnOffCollider, reason))
        return fail(at + reason);
      s.scenery.push_back(item);
    }
  }
  out = s;
  return true;
}

std::string CullingSettings::DefaultPath() {
  // parent_path() drops the last component, so "content/data/tables" would give
  // "content/data/culling.json". A trailing separator would count as that last component, and the
  // folder itself would stay.
  return (std::filesystem::path(ResourceHandler::GetDataPath()).parent_path() / "culling.json")
      .string();
}
