#pragma once
// The six art catalogues the data-table holder hands out, as read from content/data/art.json.
#include "game/data/SOGeneIconList.h"
#include "game/data/SOIconImageList.h"
#include "game/data/SOPowerUp.h"
#include "game/data/SOSkinImageList.h"
#include "game/data/SOSkinMeshList.h"
#include "game/data/SOStarLevel.h"

class ArtCatalogueSet {
 public:
  SOSkinImageList scriptableSkinImg;
  SOSkinMeshList scriptableSkinMesh;
  SOIconImageList scriptableIconImg;
  SOPowerUp scriptablePowerUpImg;
  SOGeneIconList scriptableIconGeneList;
  SOStarLevel scriptableStarIconList;

  void Clear();
};
