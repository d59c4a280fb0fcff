/*
 * Takes payments for upgrade steps and skins from the wallet in ScoreHandler and has
 * UpgradeLevelHandler or SkinHandler record what was bought. A purchase first runs its own refusal
 * checks, then pays and records inside one PlayerPrefs batch. Upgrade listeners are told after
 * that batch, whereas skin listeners are told within it, because the SkinHandler listener itself
 * writes the bought mark.
 */
#include "game/progress/ShopHandler.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/ObserverListener.h"
#include "game/progress/CheckMutateLevel.h"
#include "game/progress/ScoreHandler.h"
#include "game/progress/SkinHandler.h"
#include "game/progress/UpgradeLevelHandler.h"

using engine::PlayerPrefs;

namespace {

bool Refuse(const std::string& why) {
  engine::Debug::LogWarning("ShopHandler: purchase refused: " + why);
  return false;
}

}  // namespace

bool ShopHandler::IsBuyable(int16_t idUpgrade, int16_t level, int16_t price) const {
  const ScoreHandler* score = ScoreHandler::Instance();
  const UpgradeLevelHandler* upgrades = UpgradeLevelHandler::Instance();
  if (!score || !upgrades) return false;
  // An id out of range reads as unlocked, so it falls through to the brain wallet instead of
  // failing here.
  if (CheckMutateLevel::IsMutateLevel(level) &&
      upgrades->GetLockStatusOfUpgradeElement(idUpgrade)) {
    return score->IsDecreaseGeneAvailable(UpgradeLevelHandler::GeneKindOf(idUpgrade), price);
  }
  return score->IsDecreaseBrainsAvailable(price);
}

bool ShopHandler::OnUpgradeItemBuy(int16_t idUpgrade, int16_t level, int16_t price) {
  ScoreHandler* score = ScoreHandler::Instance();
  UpgradeLevelHandler* upgrades = UpgradeLevelHandler::Instance();
  if (!score || !upgrades) return false;
  const std::string what = "stat " + std::to_string(idUpgrade) + " at level " +
                           std::to_string(level) + " for " + std::to_string(price);
  // This has to precede the level check below, which indexes the array by idUpgrade without a
  // check of its own.
  if (idUpgrade < 0 || idUpgrade >= static_cast<int16_t>(UpgradeLevelHandler::STAT_COUNT)) {
    return Refuse(what + ": no such stat");
  }
  if (price < 0) return Refuse(what + ": negative price");
  if (upgrades->levelUpgradeArr[idUpgrade] != level) {
    return Refuse(what + ": the stat is at level " +
                  std::to_string(upgrades->levelUpgradeArr[idUpgrade]));
  }
  // A level without a table row also gives -1. The check comes before the currency is chosen, so
  // it stops gene steps as well.
  if (UpgradeLevelHandler::GetBrainCost(idUpgrade, level) == -1) {
    return Refuse(what + ": the stat is at its maximum");
  }

  const bool genePayment =
      CheckMutateLevel::IsMutateLevel(level) && upgrades->GetLockStatusOfUpgradeElement(idUpgrade);
  const CurrencyIndex currency =
      genePayment ? UpgradeLevelHandler::GeneKindOf(idUpgrade) : CurrencyIndex::Brain;
  // If 5 is a mutate level, the brain step from 4 stores 5, the gene step stores 5 again, and the
  // brain step after it stores 6.
  const int16_t storedLevel = genePayment ? level : static_cast<int16_t>(level + 1);
  {
    PlayerPrefs::Batch batch;
    const bool paid =
        genePayment ? score->DecreaseGene(currency, price) : score->DecreaseBrains(price);
    if (!paid) return false;  // nothing was written; the batch ends empty
    // The list shows next the same level after a gene step, level + 1 after a brain step.
    upgrades->SavePurchasedStep(idUpgrade, storedLevel, storedLevel);
    batch.Commit();
  }
  if (ObserverListener* hub = ObserverListener::Instance()) {
    if (hub->OnChangeInGameValue.HasListeners())
      hub->OnChangeInGameValue.Raise(idUpgrade, storedLevel);
    if (hub->OnChangeCurrency.HasListeners()) hub->OnChangeCurrency.Raise(currency);
  }
  return true;
}

bool ShopHandler::OnSkinItemBuy(int16_t idSkin, int price) {
  ScoreHandler* score = ScoreHandler::Instance();
  SkinHandler* skins = SkinHandler::Instance();
  if (!score || !skins) return false;
  // The status list is filled by the start-up; before that, every skin would be refused as
  // unknown.
  skins->EnsureInitialised();
  const std::string what = "skin " + std::to_string(idSkin) + " for " + std::to_string(price);
  if (price < 0) return Refuse(what + ": negative price");
  const SkinStatus* record = skins->FindStatus(idSkin);
  if (!record) return Refuse(what + ": no such skin");
  if (record->isBought) return Refuse(what + ": already bought");

  PlayerPrefs::Batch batch;
  if (!score->DecreaseBrains(price)) return false;
  ObserverListener* hub = ObserverListener::Instance();
  // Raised before Commit so that the list written by SetSkinJsonDataBought belongs to the same
  // batch as the payment.
  if (hub && hub->OnSkinItemBuy.HasListeners()) hub->OnSkinItemBuy.Raise(idSkin);
  // The brains are taken: the skin must be marked even if no listener did it.
  const SkinStatus* after = skins->FindStatus(idSkin);
  // The record was looked up afresh because a listener may have changed the list that the earlier
  // pointer refers to.
  if (!after || !after->isBought) skins->SetSkinJsonDataBought(idSkin);
  batch.Commit();
  return true;
}
