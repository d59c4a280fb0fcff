/*
 * Turns level events into floating texts and pooled effects. Awake makes the object the world's
 * feedback and supplies default styles where needed; the text methods then build a line and pass
 * it with a style key to the private Show. Death messages are held back by a flag that a timed
 * routine clears. Effects bypass the text manager and go to UIEffectInPool.
 */
#include "game/level/TextDamageUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/FloatingTextManager.h"
#include "game/level/UIEffectInPool.h"

const std::array<const char*, 7> TextDamageUI::kHumanLines = {
    "Presented by\nTarvo Studio", "Helppp!!!",
    "Where's\nthe soldier?",      "Police\nis coming...",
    "This town\nis in chaos!",    "( \u0361\u00b0 \u035c\u0296 \u0361\u00b0)",
    "(\u00ac\u203f\u00ac)",
};

const std::array<const char*, 4> TextDamageUI::kDieLines = {
    "I'll come back!", "Remember me!", "Hail to the king!", "Get some more..."};

namespace {

// The integer range leaves out its upper bound, so four lines give indices 0 to 3. An empty array
// would have no valid index.
template <size_t N>
const char* Pick(const std::array<const char*, N>& lines) {
  return lines[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(N)))];
}

// Sets what the five looks have in common; startScale and ease keep the struct's defaults unless
// the caller changes them on the returned copy, as the damage and gene styles do.
engine::FloatingTextStyle Style(engine::Color color, float size, float life, float rise) {
  engine::FloatingTextStyle s;
  s.color = color;
  s.fontSize = size;
  s.lifeTime = life;
  s.rise = rise;
  s.keepClear = true;  // neighbours' lines are drawn one above the other, not over each other
  return s;
}

}  // namespace

void TextDamageUI::RegisterDefaultStyles(engine::FloatingTextManager& m) {
  using engine::Color;
  // Damage pops up red and large; last words and chatter drift slowly and stay to be read.
  engine::FloatingTextStyle damage = Style(Color::FromRGB(255, 64, 48), 40.0f, 0.8f, 1.5f);
  damage.startScale = 1.6f;
  damage.ease = engine::Ease::OutQuad;
  damage.keepClear = false;  // a burst of hits may pile up where they land
  m.RegisterStyle(DAME_NORMAL_KEY, damage);
  m.RegisterStyle(DAME_DIE_KEY, Style(Color::FromRGB(200, 255, 120), 32.0f, 1.6f, 1.2f));
  m.RegisterStyle(HUMAN_WANDERING_KEY, Style(Color::White(), 28.0f, 2.0f, 0.8f));
  engine::FloatingTextStyle gene = Style(Color::FromRGB(120, 220, 255), 34.0f, 1.2f, 2.0f);
  gene.startScale = 0.5f;
  m.RegisterStyle(GET_GENE, gene);
  m.RegisterStyle(LOAD_TRUCK, Style(Color::FromRGB(255, 230, 90), 34.0f, 1.0f, 1.8f));
}

void TextDamageUI::Awake() {
  instance_ = this;
  ILevelFeedback::Register(this, this);
  if (!managerTextDame) managerTextDame = GetComponent<engine::FloatingTextManager>();
  // The damage key stands for the whole set: a manager that already has it gets none of the
  // defaults, so a scene with its own damage style must bring the other four as well.
  if (managerTextDame && !managerTextDame->HasStyle(DAME_NORMAL_KEY))
    RegisterDefaultStyles(*managerTextDame);
}

void TextDamageUI::OnDisable() {
  // The throttle routine stops with the object; a later enable must not stay muted.
  isZombieDiePlayed = false;
}

void TextDamageUI::OnDestroy() {
  ILevelFeedback::Unregister(this);
  // Cleared only if it still points here, so destroying an older object does not wipe out a newer
  // one that has already run Awake.
  if (instance_ == this) instance_ = nullptr;
}

// The one way to the text manager: without a manager or a transform to show it at, the text is
// silently dropped.
void TextDamageUI::Show(std::string_view text, engine::Transform* at, const char* style) {
  if (managerTextDame && at) (void)managerTextDame->Show(text, at, style);
}

void TextDamageUI::ShowDamage(engine::Transform* at, int damage) {
  Show("-" + std::to_string(damage), at, DAME_NORMAL_KEY);
}

// A message that arrives during the pause is dropped, not queued.
void TextDamageUI::ShowDieMessage(engine::Transform* at) {
  const char* line = Pick(kDieLines);
  if (!line || !*line || isZombieDiePlayed) return;
  Show(line, at, DAME_DIE_KEY);
  // An inactive object starts no routine, so the flag stays false and later messages are not
  // muted.
  if (gameObject()->activeInHierarchy()) StartRoutine(DieThrottleIE());
}

engine::Routine TextDamageUI::DieThrottleIE() {
  isZombieDiePlayed = true;
  // The upper bound 4 is left out, so the pause is 1, 2 or 3 whole seconds of waiting.
  co_await engine::WaitSeconds{static_cast<float>(engine::Random::Range(1, 4))};
  isZombieDiePlayed = false;
}

void TextDamageUI::ShowHumanWanderingText(engine::Transform* at) {
  Show(Pick(kHumanLines), at, HUMAN_WANDERING_KEY);
}

void TextDamageUI::ShowEatGeneText(engine::Transform* at) {
  Show("Get a <sprite=0>", at, GET_GENE);
}

// The assign drops the previous count before the new one is appended; amount 3 with require 10
// puts "3/10" in colour on the second line.
void TextDamageUI::ShowLoadTruckText(engine::Transform* at, int16_t amount, int16_t require) {
  line_.assign("Capacity:\n <color=#FF066A>");
  line_.append(std::to_string(amount)).append("/").append(std::to_string(require));
  line_.append("</color>");
  Show(line_, at, LOAD_TRUCK);
}

void TextDamageUI::ShowLeavingTruck(engine::Transform* at) { Show("Let's go!", at, LOAD_TRUCK); }

void TextDamageUI::ShowOffEffect(const engine::Prefab& effect, engine::Vector3 position,
                                 engine::Quaternion rotation, float timeExist) {
  // A non-positive time here would leave an effect nobody returns.
  (void)UIEffectInPool::ShowOffEffect(effect, position, rotation,
                                      timeExist > 0.0f ? timeExist : 0.8f);
}

engine::GameObject* TextDamageUI::SpawnEffect(const engine::Prefab& effect,
                                              engine::Vector3 position,
                                              engine::Quaternion rotation) {
  // The negative time means no automatic return: the caller holds the effect and has to give it
  // back through DespawnEffect.
  engine::Transform* t = UIEffectInPool::ShowOffEffect(effect, position, rotation, -1.0f);
  return t ? t->gameObject() : nullptr;
}

// Accepts the null that SpawnEffect gives when nothing was spawned.
void TextDamageUI::DespawnEffect(engine::GameObject* effect, float timeExist) {
  if (effect) UIEffectInPool::DespawnUIEffect(effect->transform(), timeExist);
}
