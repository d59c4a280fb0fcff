/*
 * Turns the art JSON into a filled catalogue set, or an empty one on a fault. ReadText has
 * DataFile parse and check the version, then reads the catalogues one after another through
 * ReadList and ReadPair, which both rely on Catalogue to find the object and ReadAsset to decode
 * an entry. The helpers only fill in a reason text; Fail is the one place that clears the set and
 * logs.
 */
#include "game/data/ArtCatalogueReader.h"

#include "engine/core/Debug.h"
#include "game/data/DataFile.h"

using engine::Json;

namespace {

bool ParseColor(const std::string& text, uint32_t& out) {
  // Exactly seven characters are accepted, so a short form such as "#FFF" is refused.
  if (text.size() != 7 || text[0] != '#') return false;
  uint32_t value = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = uint32_t(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = uint32_t(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = uint32_t(c - 'A' + 10);
    else
      return false;
    // Each digit shifts the earlier ones up by four bits: "1A" gives 1, then 1 * 16 + 10 = 26.
    value = value * 16 + digit;
  }
  // Written only once all six digits are valid, so a bad colour leaves the caller's value as it
  // was.
  out = value;
  return true;
}

// Accepts both forms of an asset. The where text is the entry's place in the document, such as
// SOSkinMeshList.meshes[2], and starts each reason so the faulty entry can be found.
bool ReadAsset(const Json& item, const std::string& where, ArtAsset& asset, std::string& error) {
  if (item.is_string()) {
    asset.name = item.get<std::string>();
  } else if (item.is_object()) {
    auto name = item.find("name");
    if (name == item.end() || !name->is_string()) {
      error = where + ": an asset needs a string \"name\"";
      return false;
    }
    asset.name = name->get<std::string>();
    auto color = item.find("color");
    // A missing color is fine and leaves the asset's default; one that is present must be a valid
    // string.
    if (color != item.end() &&
        !(color->is_string() && ParseColor(color->get<std::string>(), asset.color))) {
      error = where + ".color: expected \"#RRGGBB\", found " + color->dump();
      return false;
    }
  } else {
    error = where + ": an asset is a name or an object, found " + item.type_name();
    return false;
  }
  // Tested after the branches so that it covers the plain string and the object form alike.
  if (asset.name.empty()) {
    error = where + ": empty asset name";
    return false;
  }
  return true;
}

// The returned pointer refers into root, so it is valid only while root lives and is not changed.
const Json* Catalogue(const Json& root, const char* name, std::string& error) {
  auto it = root.find(name);
  if (it == root.end() || !it->is_object()) {
    error = std::string("missing catalogue \"") + name + "\" (an object)";
    return nullptr;
  }
  return &*it;
}

// Appends to out in document order; an empty array is accepted. After a fault the entries read
// before it remain in out, and the caller has to drop them.
bool ReadList(const Json& root, const char* catalogue, const char* member,
              std::vector<ArtAsset>& out, std::string& error) {
  const Json* c = Catalogue(root, catalogue, error);
  if (!c) return false;
  auto list = c->find(member);
  const std::string where = std::string(catalogue) + "." + member;
  if (list == c->end() || !list->is_array()) {
    error = "missing list " + where + " (an array)";
    return false;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    ArtAsset asset;
    if (!ReadAsset((*list)[i], where + "[" + std::to_string(i) + "]", asset, error)) return false;
    out.push_back(std::move(asset));
  }
  return true;
}

bool ReadPair(const Json& root, const char* catalogue, const char* first, const char* second,
              ArtAsset& a, ArtAsset& b, std::string& error) {
  const Json* c = Catalogue(root, catalogue, error);
  if (!c) return false;
  // Pairs each member name with its destination, so both assets go through the same checks; the
  // first fault ends the loop.
  for (auto [member, asset] : {std::pair{first, &a}, std::pair{second, &b}}) {
    const std::string where = std::string(catalogue) + "." + member;
    auto it = c->find(member);
    if (it == c->end()) {
      error = "missing asset " + where;
      return false;
    }
    if (!ReadAsset(*it, where, *asset, error)) return false;
  }
  return true;
}

// Drops whatever was read before the fault. The result is always false, so callers can return it
// directly.
bool Fail(const std::string& source, const std::string& reason, ArtCatalogueSet& set) {
  set.Clear();
  engine::Debug::LogError("Art catalogues " + source + ": " + reason +
                          "; no art catalogue was loaded");
  return false;
}

}  // namespace

bool ArtCatalogueReader::ReadFile(const std::string& path, ArtCatalogueSet& set) {
  std::string text;
  std::string error;
  if (!DataFile::ReadText(path, text, error)) return Fail(path, error, set);
  return ReadText(text, path, set);
}

bool ArtCatalogueReader::ReadText(const std::string& text, const std::string& source,
                                  ArtCatalogueSet& set) {
  // ReadList appends, so without this a second read into the same set would add to the first one's
  // entries.
  set.Clear();
  Json root;
  std::string error;
  // The chain stops at the first failure, so error holds the reason for that one. The parse must
  // come first: it fills root and makes sure it is an object.
  const bool ok =
      DataFile::ParseVersioned(text, kFormatVersion, root, error) &&
      ReadList(root, "SOSkinImageList", "textures", set.scriptableSkinImg.textures, error) &&
      ReadList(root, "SOSkinMeshList", "meshes", set.scriptableSkinMesh.meshes, error) &&
      ReadList(root, "SOIconImageList", "sprites", set.scriptableIconImg.sprites, error) &&
      ReadList(root, "SOGeneIconList", "iconGeneList", set.scriptableIconGeneList.iconGeneList,
               error) &&
      ReadPair(root, "SOPowerUp", "powerEmpty", "powerFilled", set.scriptablePowerUpImg.powerEmpty,
               set.scriptablePowerUpImg.powerFilled, error) &&
      ReadPair(root, "SOStarLevel", "starEmpty", "starFilled", set.scriptableStarIconList.starEmpty,
               set.scriptableStarIconList.starFilled, error);
  if (!ok) return Fail(source, error, set);
  return true;
}
