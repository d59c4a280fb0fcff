/*
 * Plays the campaign by stepping the engine itself. Run takes the levels in order; for each try
 * PlayOnce launches the level, waits scene by scene until the game is back at the start menu and
 * fills a row from the bot's record, then BuyUpgrades spends what the shop allows before the next
 * try. Each wait for a scene has a time limit, so a stuck game ends the campaign with false
 * instead of hanging it.
 */
#include "app/autoplay/CampaignRunner.h"

#include <cstdio>
#include <map>

#include "app/autoplay/AutoplayBot.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/UIQuery.h"
#include "game/foundation/CurrencyIndex.h"
#include "game/foundation/NavigateScene.h"
#include "game/level/LevelLaunch.h"
#include "game/progress/LevelHandler.h"
#include "game/progress/ScoreHandler.h"
#include "game/progress/ShopHandler.h"
#include "game/progress/UpgradeCraw.h"
#include "game/progress/UpgradeLevelHandler.h"

namespace {

constexpr double kLevelLimitSeconds = 600.0;  // a level and its results, at the very most
constexpr int kLevelCount = 20;
// Short names for the table, by stat index.
constexpr const char* kStatShort[] = {"damage", "speed", "health", "bounce", "rate"};
// The order in which the bot values the stats when two cost the same.
constexpr int16_t kStatPriority[] = {0, 4, 1, 2, 3};

// The results screen's ways back to the start menu (the placeholder's first).
constexpr const char* kResultsLeave[] = {"OnClick_BackToMenu", "OnClick_GoMenu"};

// Reads as zero while no ScoreHandler exists, so callers can subtract two readings without a null
// check.
int32_t Brains() {
  const ScoreHandler* s = ScoreHandler::Instance();
  return s ? s->GetAnCurrency(CurrencyIndex::Brain) : 0;
}

}  // namespace

// Steps the engine frame by frame and returns at once, without a step, when the scene is already
// active. The limit is counted on the engine's unscaled clock, so a changed time scale does not
// stretch it.
bool CampaignRunner::StepUntilScene(const std::string& scene, double realSeconds) {
  engine::Runtime& rt = engine::Runtime::Get();
  const double end = engine::Time::unscaledTimeAsDouble + realSeconds;
  while (engine::SceneManager::GetActiveScene().name != scene) {
    if (rt.HasQuit() || engine::Time::unscaledTimeAsDouble > end) return false;
    rt.Step();
  }
  return true;
}

// On false the row may be only partly filled, and Run drops it. Levels 0 to 9 are awaited in the
// first level scene, 10 and up in the second.
bool CampaignRunner::PlayOnce(int16_t level, Row& row) {
  const std::string scene =
      level < 10 ? NavigateScene::GAME_LEVEL_1_SCENE : NavigateScene::GAME_LEVEL_2_SCENE;
  // Taken before the launch, so the difference further down covers the level and the payout on its
  // results screen.
  const int32_t brainsBefore = Brains();
  if (!LevelLaunch::PlayLevel(level, difficulty_)) return false;
  if (!StepUntilScene(scene, 30.0)) return false;
  if (!StepUntilScene(NavigateScene::END_GAME_SCENE, kLevelLimitSeconds)) return false;
  const AutoplayBot::Run& run = bot_->run();
  row.level = level;
  row.mission = run.mission;
  row.require = run.require;
  row.reached = run.reached;
  row.timeLeft = run.timeLeftAtRequirement;
  // A record that never saw a requirement holds 0 of 0; the first test keeps that from counting as
  // cleared.
  row.cleared = run.require > 0 && run.reached >= run.require;
  // The results screen pays when it starts; give it a moment, then leave as a player would.
  engine::Runtime::Get().RunFor(1.0);
  row.brainsEarned = Brains() - brainsBefore;
  // Taps again every half second, for about 25 seconds at most, because one tap may not lead to
  // the menu. Only the first label that can be tapped is used in each round.
  for (int i = 0;
       i < 50 && engine::SceneManager::GetActiveScene().name != NavigateScene::START_SCENE; ++i) {
    for (const char* label : kResultsLeave)
      if (engine::UIQuery::Tap(label)) break;
    engine::Runtime::Get().RunFor(0.5);
  }
  return StepUntilScene(NavigateScene::START_SCENE, 30.0);
}

// Buys one step per round, the cheapest first, until nothing can be bought. The rows are read
// afresh each round because a purchase changes the level and price that the next one must pass on.
std::string CampaignRunner::BuyUpgrades() {
  ShopHandler* shop = ShopHandler::Instance();
  UpgradeLevelHandler* upgrades = UpgradeLevelHandler::Instance();
  if (!shop || !upgrades) return "-";
  std::map<int16_t, int> bought;
  for (int guard = 0; guard < 100; ++guard) {
    // As the upgrade list shows them: each stat's level and the price of its next step.
    const std::vector<UpgradeCraw> rows = upgrades->CrawDataFromFile();
    int16_t best = -1;
    for (int16_t id : kStatPriority) {
      const UpgradeCraw& r = rows[size_t(id)];
      if (r.Level >= r.MaxLevel || r.Cost < 0 || !shop->IsBuyable(id, r.Level, r.Cost)) continue;
      // The strict comparison leaves a tie with the stat listed earlier in kStatPriority: with
      // damage at 50 and rate and speed both at 30, rate is bought.
      if (best < 0 || r.Cost < rows[size_t(best)].Cost) best = id;
    }
    if (best < 0) break;
    const UpgradeCraw& r = rows[size_t(best)];
    if (!shop->OnUpgradeItemBuy(best, r.Level, r.Cost)) break;
    ++bought[best];
  }
  std::string out;
  // The map is sorted by stat index, so the text follows that order and not the order of purchase.
  for (const auto& [id, n] : bought) {
    if (!out.empty()) out += " ";
    out += std::string(kStatShort[id]) + "+" + std::to_string(n);
  }
  return out.empty() ? "-" : out;
}

// The column widths must match the header that Run prints: "stats bought" plus 32 spaces makes the
// 44 characters used here. Seconds are cut, not rounded, so 12.9 shows as 12.
void CampaignRunner::PrintRow(std::ostream& out, const Row& r) {
  char line[200];
  std::snprintf(line, sizeof line, "| %5d | %7d | %11d | %7d | %9s | %13d | %-44s | %-7s |",
                r.level, r.mission, r.require, r.reached,
                r.timeLeft < 0.0f ? "-" : std::to_string(int(r.timeLeft)).c_str(), r.brainsEarned,
                r.statsBought.c_str(), r.cleared ? "yes" : "no");
  out << line << std::endl;
}

bool CampaignRunner::Run(std::ostream& out) {
  out << "| level | mission | requirement | reached | time left | brains earned | "
      << std::string("stats bought") + std::string(32, ' ') << " | cleared |" << std::endl;
  out << "|-------|---------|-------------|---------|-----------|---------------|"
      << std::string(46, '-') << "|---------|" << std::endl;
  if (!StepUntilScene(NavigateScene::START_SCENE, 30.0)) return false;
  bool all = true;
  for (int16_t level = 0; level < kLevelCount; ++level) {
    bool cleared = false;
    // A level that is still uncleared after its last try does not stop the campaign; it only makes
    // the final result false. Each finished try adds its own row.
    for (int attempt = 0; attempt < triesPerLevel_ && !cleared; ++attempt) {
      Row row;
      if (!PlayOnce(level, row)) {
        out << "level " << level << ": the run did not come back to the start menu" << std::endl;
        return false;
      }
      row.statsBought = BuyUpgrades();
      cleared = row.cleared;
      rows_.push_back(row);
      PrintRow(out, row);
    }
    all = all && cleared;
  }
  return all;
}
