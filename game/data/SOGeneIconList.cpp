/*
 * Gives bounds-checked access to the gene icons: with six entries, positions 0 to 5 are valid.
 */
#include "game/data/SOGeneIconList.h"

const ArtAsset* SOGeneIconList::GetGeneIcon(int16_t idIndex) const {
  if (idIndex < 0 || static_cast<size_t>(idIndex) >= iconGeneList.size()) return nullptr;
  return &iconGeneList[static_cast<size_t>(idIndex)];
}
