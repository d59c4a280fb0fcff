/*
 * Assigning a fresh set resets every catalogue, including members added later.
 */
#include "game/data/ArtCatalogueSet.h"

void ArtCatalogueSet::Clear() { *this = ArtCatalogueSet{}; }
