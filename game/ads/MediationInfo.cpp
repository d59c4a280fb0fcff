/*
 * Turns the provider's delimited text into AdsInformation records. The getters fetch the raw
 * string through ReadProvider, and MediationInfo::Parse cuts it into entries, reads each entry's
 * JSON and settles on one unit id per record; FirstAvailable then narrows a list to its first
 * ready record. Nothing is cached, so each getter call asks the provider again. A failure inside
 * one entry is logged and costs that entry alone, while the entries around it are still returned.
 */
#include "game/ads/MediationInfo.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <stdexcept>

#include "engine/adsdk/MediationInfoProvider.h"
#include "engine/core/Debug.h"
#include "engine/core/Json.h"

namespace TarvoSDK {
namespace {

using engine::Json;

// Splits on `sep` and drops empty pieces.
std::vector<std::string> SplitDroppingEmpty(const std::string& text, const std::string& sep) {
  // `sep` must not be empty: `start` would then never advance and the loop would not end. With
  // "$$$", the text "a$$$$$$b" gives "a" and "b", because the piece between the two separators has
  // no length.
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t at = text.find(sep, start);
    // Without a further separator the rest of the text is the last piece; `start` then lands
    // beyond the size, which ends the loop.
    if (at == std::string::npos) at = text.size();
    if (at > start) out.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
  return out;
}

bool IsBlank(const std::string& s) {
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// A whole-text integer (surrounding white space allowed), else `fallback`.
int ParseIntOr(const std::string& text, int fallback) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over here.
  if (b < e && text[b] == '+') ++b;
  if (b == e) return fallback;
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + b, text.data() + e, value);
  // The pointer test refuses trailing text such as "12a", and the error code refuses values that
  // do not fit an int; both give the fallback.
  if (ec != std::errc() || ptr != text.data() + e) return fallback;
  return value;
}

// Text fields: strings as they are, numbers as their decimal text; anything else is none.
std::optional<std::string> TextField(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return std::nullopt;
}

// A missing key or a non-array gives none, while an empty array gives an empty list. Each array
// element produces a group, even one that is not an object, so positions match the JSON. Parse
// relies on that when it takes the front group.
std::optional<std::vector<MediationInfo::IS_instancesConfig>> GroupList(const Json& map,
                                                                        const char* key) {
  auto it = map.find(key);
  if (it == map.end() || !it->is_array()) return std::nullopt;
  std::vector<MediationInfo::IS_instancesConfig> groups;
  for (const Json& g : *it) {
    MediationInfo::IS_instancesConfig config;
    if (g.is_object()) {
      config.demandGroupName = TextField(g, "demandGroupName").value_or("");
      auto inst = g.find("instances");
      if (inst != g.end() && inst->is_array()) {
        std::vector<std::string> ids;
        // Non-text ids keep their slot as "", since Parse picks from this list by index.
        for (const Json& id : *inst) ids.push_back(id.is_string() ? id.get<std::string>() : "");
        config.instances = std::move(ids);
      }
    }
    groups.push_back(std::move(config));
  }
  return groups;
}

std::optional<std::string> ReadProvider(std::string (*read)()) {
  try {
    return read();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("MediationInfo: ") + e.what());
  }
  return std::nullopt;
}

// Returns a copy, because the callers pass a temporary list that is gone once their statement
// ends.
std::optional<AdsInformation> FirstAvailable(
    const std::optional<std::vector<AdsInformation>>& records) {
  if (!records) return std::nullopt;
  for (const AdsInformation& r : *records)
    if (r.Available) return r;
  return std::nullopt;
}

}  // namespace

// Exceptions are left to the caller; MediationInfo::Parse catches them per entry. Only bad JSON or
// a wrong root throws: nested parts of an unexpected type are left as none.
MediationInfo::AdsInfoJsonObject MediationInfo::AdsInfoJsonObject::Parse(const std::string& json) {
  Json root = Json::parse(json);  // throws on unreadable text
  if (!root.is_object()) throw std::runtime_error("network configuration is not a JSON object");
  AdsInfoJsonObject out;
  out.placementId = TextField(root, "placementId");
  out.PlacementId = TextField(root, "PlacementId");
  out.adUnitId = TextField(root, "adUnitId");
  out.zoneId = TextField(root, "zoneId");
  out.unitId = TextField(root, "unitId");
  auto cc = root.find("controllerConfig");
  if (cc != root.end() && cc->is_object()) {
    IS_controllerConfig controller;
    auto im = cc->find("instancesMap");
    if (im != cc->end() && im->is_object()) {
      IS_instancesMap map;
      map.rewardedVideo = GroupList(*im, "rewardedVideo");
      map.interstitial = GroupList(*im, "interstitial");
      controller.instancesMap = std::move(map);
    }
    out.controllerConfig = std::move(controller);
  }
  return out;
}

std::optional<std::string> MediationInfo::GetAdsInformationString() {
  return ReadProvider(&engine::MediationInfoProvider::GetAdsInformation);
}

std::optional<std::string> MediationInfo::GetInterstitialInformationString() {
  return ReadProvider(&engine::MediationInfoProvider::GetInterstitialInformation);
}

std::optional<std::vector<AdsInformation>> MediationInfo::GetAdsInformation() {
  return Parse(GetAdsInformationString(), false);
}

std::optional<std::vector<AdsInformation>> MediationInfo::GetInterstitialInformation() {
  return Parse(GetInterstitialInformationString(), true);
}

std::optional<AdsInformation> MediationInfo::GetAvailableAdsInformation() {
  return FirstAvailable(GetAdsInformation());
}

std::optional<AdsInformation> MediationInfo::GetAvailableInterstitialInformation() {
  return FirstAvailable(GetInterstitialInformation());
}

// None means there was no text at all. Text whose entries are all rejected gives an empty list
// instead.
std::optional<std::vector<AdsInformation>> MediationInfo::Parse(
    const std::optional<std::string>& text, bool interstitial) {
  if (!text || text->empty()) return std::nullopt;
  const char* logPrefix = interstitial ? "GetInterstitialInformation: " : "GetAdsInformation: ";
  std::vector<AdsInformation> records;
  size_t n = 0;  // demand-group instances handed out so far in this read
  for (const std::string& entry : SplitDroppingEmpty(*text, "$$$")) {
    try {
      std::vector<std::string> parts = SplitDroppingEmpty(entry, "~~~");
      // Empty parts were already dropped, so "0~~~Net~~~~~~{}" counts three parts and is rejected
      // rather than read with its JSON in the state's place. Parts beyond the fourth are ignored.
      if (parts.size() < 4)
        throw std::runtime_error("entry \"" + entry + "\" has " + std::to_string(parts.size()) +
                                 " parts, expected 4");
      (void)ParseIntOr(parts[0], -1);  // the provider's index: read, not used
      AdsInfoJsonObject config = AdsInfoJsonObject::Parse(parts[3]);
      std::string id;
      // The first field present wins even when its text is blank: a placementId of "" ends the
      // search although zoneId may be filled, and the id then comes from the demand groups or the
      // default.
      for (const auto* field : {&config.placementId, &config.PlacementId, &config.adUnitId,
                                &config.zoneId, &config.unitId}) {
        if (*field) {
          id = **field;
          break;
        }
      }
      if (IsBlank(id)) {
        const std::optional<std::vector<IS_instancesConfig>>* groups = nullptr;
        if (config.controllerConfig && config.controllerConfig->instancesMap)
          groups = interstitial ? &config.controllerConfig->instancesMap->interstitial
                                : &config.controllerConfig->instancesMap->rewardedVideo;
        if (groups && *groups && !(*groups)->empty()) {
          const IS_instancesConfig& first = (*groups)->front();
          // `n` runs on across entries but is checked against this entry's own list. If three
          // entries without an id all carry ["a", "b"], they get "a", "b" and, once the list is
          // used up, "default".
          if (first.instances && n < first.instances->size()) id = (*first.instances)[n++];
        }
        if (IsBlank(id)) id = "default";
      }
      // A state that is not an integer is passed on as -1. The id is never blank at this point.
      records.emplace_back(parts[1], ParseIntOr(parts[2], -1), id, parts[3]);
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string(logPrefix) + e.what());
    }
  }
  return records;
}

}  // namespace TarvoSDK
