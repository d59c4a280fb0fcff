/*
 * Hands out the two star looks by reference, valid while the catalogue object lives.
 */
#include "game/data/SOStarLevel.h"

const ArtAsset& SOStarLevel::GetSpriteEmpty() const { return starEmpty; }

const ArtAsset& SOStarLevel::GetSpriteFilled() const { return starFilled; }
