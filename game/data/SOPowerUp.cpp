/*
 * Hands out the two pip looks by reference, valid while the catalogue object lives.
 */
#include "game/data/SOPowerUp.h"

const ArtAsset& SOPowerUp::GetSpritePowerEmpty() const { return powerEmpty; }

const ArtAsset& SOPowerUp::GetSpritePowerFilled() const { return powerFilled; }
