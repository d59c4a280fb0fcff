#pragma once
// The campaign as the bot plays it: all 20 levels at one difficulty from whatever save is open
// (a fresh one for the balance report), each level played by AutoplayBot until it is cleared or
// its tries are used up; between runs the bot goes back to the start menu and spends its brains
// on upgrades, cheapest useful stat first. Prints one table row per run.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/foundation/DifficultyIndex.h"

class AutoplayBot;

class CampaignRunner {
 public:
  struct Row {
    int16_t level = 0;
    int16_t mission = 0;
    int16_t require = 0;
    int16_t reached = 0;
    float timeLeft = -1.0f;  // timer when the requirement was met; -1: never
    int32_t brainsEarned = 0;
    std::string statsBought;  // e.g. "damage+2 rate+1"; "-" for none
    bool cleared = false;
  };

  CampaignRunner(AutoplayBot* bot, DifficultyIndex difficulty, int triesPerLevel = 3)
      : bot_(bot), difficulty_(difficulty), triesPerLevel_(triesPerLevel) {}

  // Plays the campaign on the running game (booted, loading scene open). True when every
  // level was cleared. Rows are printed to `out` as they come.
  [[nodiscard]] bool Run(std::ostream& out);
  [[nodiscard]] const std::vector<Row>& rows() const { return rows_; }

 private:
  bool PlayOnce(int16_t level, Row& row);
  std::string BuyUpgrades();
  static bool StepUntilScene(const std::string& scene, double realSeconds);
  static void PrintRow(std::ostream& out, const Row& row);

  AutoplayBot* bot_;
  DifficultyIndex difficulty_;
  int triesPerLevel_;
  std::vector<Row> rows_;
};
