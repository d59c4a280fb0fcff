/*
 * Folds the state of the world into one 64-bit number, so that two runs can be compared by a
 * single value. Compute feeds the frame number, the bodies, the tag counts and the scores through
 * one running hash, in which order matters: the same values in another order give another result.
 */
#include "app/autoplay/WorldHash.h"

#include <cstring>
#include <iomanip>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/Tag.h"
#include "game/progress/ScoreHandler.h"

namespace {

// FNV-1a, 64 bits.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes the exact bits, so even the smallest difference in a position shows.
  void Float(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  // The closing zero byte is hashed too, which keeps neighbouring texts apart: "ab" then "c"
  // differs from "a" then "bc".
  void Text(const std::string& s) { Bytes(s.data(), s.size() + 1); }
};

}  // namespace

uint64_t WorldHash::Compute() {
  Fnv f;
  f.Int(engine::Time::frameCount);
  for (engine::Rigidbody* body : engine::GameObject::FindObjectsOfType<engine::Rigidbody>()) {
    const engine::GameObject* go = body->gameObject();
    f.Text(go->name);
    const engine::Vector3 p = go->transform()->position();
    const engine::Vector3 v = body->velocity();
    for (float c : {p.x, p.y, p.z, v.x, v.y, v.z}) f.Float(c);
  }
  for (const char* tag : {Tag::TAG_Flock, Tag::TAG_Human, Tag::TAG_Soldier, Tag::TAG_Car,
                          Tag::TAG_House, Tag::TAG_Burning_Ground})
    f.Int(int64_t(engine::GameObject::FindGameObjectsWithTag(tag).size()));
  if (const ScoreHandler* s = ScoreHandler::Instance()) {
    f.Int(s->MissionValueCollector);
    f.Int(s->brainScoreInGame);
    f.Int(s->geneScoreInGame);
  }
  return f.h;
}

std::string WorldHash::Hex(uint64_t hash) {
  std::ostringstream s;
  // Pads to 16 digits, so 255 ends in "ff" after fourteen zeros and all results have equal length.
  s << std::hex << std::setw(16) << std::setfill('0') << hash;
  return s.str();
}
