#pragma once
// The data-table holder: loads the nine data tables and the art catalogues when it is created
// and hands the catalogues out. One per run, kept across scene loads.
//
// A table file or art file that is missing, unreadable or malformed is logged as an error and
// the game goes on with empty tables or catalogues; every reader of the tables copes with
// that (no levels, no skins, every upgrade at its maximum).
#include <string>

#include "game/data/SOGeneIconList.h"
#include "game/data/SOIconImageList.h"
#include "game/data/SOPowerUp.h"
#include "game/data/SOSkinImageList.h"
#include "game/data/SOSkinMeshList.h"
#include "game/data/SOStarLevel.h"
#include "game/data/SerializableSet.h"
#include "game/foundation/CustomPersistentSingleton.h"

class ResourceHandler : public CustomPersistentSingleton<ResourceHandler> {
 public:
  // What the holder loaded. Set by its creation step; scene builders and tests may replace the
  // catalogues afterwards (lookups hand out pointers into them, so before anyone reads them).
  SerializableSet scriptableData;
  SOSkinImageList scriptableSkinImg;
  SOSkinMeshList scriptableSkinMesh;
  SOIconImageList scriptableIconImg;
  SOPowerUp scriptablePowerUpImg;
  SOGeneIconList scriptableIconGeneList;
  SOStarLevel scriptableStarIconList;

  // Where the next holder reads content/data/tables.json. The app sets it at boot, before the
  // first scene; setting it also points the art file at "art.json" in the same folder, unless
  // SetArtPath chose another one. An empty path restores the default.
  static void SetDataPath(const std::string& tablesPath);
  static std::string GetDataPath();
  static void SetArtPath(const std::string& artPath);
  static std::string GetArtPath();
  // content/data/tables.json of the source tree this program was built from; if that is not
  // there, the first such file in the executable's folder or one of its parents.
  static std::string DefaultDataPath();

  const SOPowerUp& GetSOPowerUpImg() const { return scriptablePowerUpImg; }
  const SOSkinImageList& GetSOSkinImageList() const { return scriptableSkinImg; }
  const SOSkinMeshList& GetSOSkinMeshList() const { return scriptableSkinMesh; }
  const SOIconImageList& GetSOIconImageList() const { return scriptableIconImg; }
  const SOGeneIconList& GetSOIconGeneList() const { return scriptableIconGeneList; }
  const SOStarLevel& GetSOStarLevel() const { return scriptableStarIconList; }

  // False when this holder found no tables: its load failed and no earlier one filled them.
  bool AreTablesLoaded() const { return tablesLoaded; }
  bool IsArtLoaded() const { return artLoaded; }

 protected:
  // Creation step: the singleton rule first, then (for the one instance) tables and art.
  void Awake() override;

 private:
  void LoadTables();
  void LoadArt();

  bool tablesLoaded = false;
  bool artLoaded = false;
  static inline std::string dataPath;  // empty: DefaultDataPath()
  static inline std::string artPath;   // empty: art.json beside the tables file
};
