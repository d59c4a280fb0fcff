#include "game/data/ResourceHandler.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Debug.h"
#include "game/data/ArtCatalogueReader.h"
#include "game/data/ArtCatalogueSet.h"
#include "game/data/Deserializer.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTablesRelative = "content/data/tables.json";

#ifndef HORDE_DEFAULT_SOURCE_DIR
#define HORDE_DEFAULT_SOURCE_DIR "."
#endif

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The running executable's folder, empty when the system does not tell.
fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

// Every lookup is still empty: nothing has loaded tables in this process yet.
bool LookupsEmpty() {
  return SkinListSheet::GetDictionary().empty() && MapInforSheet::GetDictionary().empty() &&
         StatUpgradeSheet::GetDictionary().empty() && MutateUpgradeSheet::GetDictionary().empty() &&
         ObjectiveSheet::GetDictionary().empty() &&
         LevelRequirementSheet::GetDictionary().empty() &&
         LevelMultiplyValueSheet::GetDictionary().empty() &&
         DifficultyMultiplyValueSheet::GetDictionary().empty() &&
         LevelRewardSheet::GetDictionary().empty();
}

}  // namespace

void ResourceHandler::SetDataPath(const std::string& tablesPath) { dataPath = tablesPath; }

std::string ResourceHandler::GetDataPath() {
  return dataPath.empty() ? DefaultDataPath() : dataPath;
}

void ResourceHandler::SetArtPath(const std::string& path) { artPath = path; }

std::string ResourceHandler::GetArtPath() {
  if (!artPath.empty()) return artPath;
  return (fs::path(GetDataPath()).parent_path() / "art.json").string();
}

std::string ResourceHandler::DefaultDataPath() {
  const fs::path fromSource = fs::path(HORDE_DEFAULT_SOURCE_DIR) / kTablesRelative;
  if (IsFile(fromSource)) return fromSource.string();
  for (fs::path dir = ExecutableDir(); !dir.empty(); dir = dir.parent_path()) {
    if (IsFile(dir / kTablesRelative)) return (dir / kTablesRelative).string();
    if (dir == dir.parent_path()) break;
  }
  // Not found anywhere: the load reports this path as missing.
  return fromSource.string();
}

void ResourceHandler::Awake() {
  CustomPersistentSingleton<ResourceHandler>::Awake();
  if (!IsInstance()) return;
  LoadTables();
  LoadArt();
}

void ResourceHandler::LoadTables() {
  // The lookups belong to the process: a fresh run after a runtime reset (or a test that
  // installed tables of its own) finds them filled and keeps them, instead of failing on the
  // first duplicate key.
  if (!LookupsEmpty()) {
    tablesLoaded = true;
    return;
  }
  const std::string path = GetDataPath();
  tablesLoaded = Deserializer::LoadFromFile(path, scriptableData);
  if (!tablesLoaded) {
    engine::Debug::LogError("ResourceHandler: the data tables from " + path +
                            " did not load (see the error above); the game goes on with " +
                            (LookupsEmpty() ? "empty tables: no levels, skins or upgrades"
                                            : "the tables loaded before the fault only"));
  }
}

void ResourceHandler::LoadArt() {
  const std::string path = GetArtPath();
  ArtCatalogueSet art;
  artLoaded = ArtCatalogueReader::ReadFile(path, art);
  if (!artLoaded) {
    engine::Debug::LogError("ResourceHandler: the art catalogues from " + path +
                            " did not load (see the error above); skins, icons and pips show "
                            "without art");
  }
  scriptableSkinImg = std::move(art.scriptableSkinImg);
  scriptableSkinMesh = std::move(art.scriptableSkinMesh);
  scriptableIconImg = std::move(art.scriptableIconImg);
  scriptablePowerUpImg = std::move(art.scriptablePowerUpImg);
  scriptableIconGeneList = std::move(art.scriptableIconGeneList);
  scriptableStarIconList = std::move(art.scriptableStarIconList);
}
