/*
 * Feeds one fingerprint in a fixed sequence, from frame count through bodies and tag counts to
 * scores, and returns its value.
 */
#include "app/autoplay/WorldHash.h"

#include "engine/core/Fingerprint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/Tag.h"
#include "game/progress/ScoreHandler.h"

uint64_t WorldHash::Compute() {
  engine::Fingerprint f;
  // Hashes compare only at equal frame counts: even an unchanged world feeds a different number
  // one frame later.
  f.Int(engine::Time::frameCount);
  for (engine::Rigidbody* body : engine::GameObject::FindObjectsOfType<engine::Rigidbody>()) {
    const engine::GameObject* go = body->gameObject();
    f.Text(go->name);
    f.Vector(go->transform()->position());
    f.Vector(body->velocity());
  }
  // Only the counts go in, in this tag order: 3 cars and 2 houses feed 3, then 2.
  for (const char* tag : {Tag::TAG_Flock, Tag::TAG_Human, Tag::TAG_Soldier, Tag::TAG_Car,
                          Tag::TAG_House, Tag::TAG_Burning_Ground})
    f.Int(int64_t(engine::GameObject::FindGameObjectsWithTag(tag).size()));
  // Without a ScoreHandler nothing is fed here, not even zeros.
  if (const ScoreHandler* s = ScoreHandler::Instance()) {
    f.Int(s->MissionValueCollector);
    f.Int(s->brainScoreInGame);
    f.Int(s->geneScoreInGame);
  }
  return f.value();
}

std::string WorldHash::Hex(uint64_t hash) { return engine::Fingerprint::Hex(hash); }
