#pragma once

#include "engine/base/enum_names.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Material;
class Node;
class Texture;
}  // namespace engine

/// Fills the sponsor billboards' materials: downloads a list of pictures into them, can put default pictures in
/// first, and can hand the billboards' materials to ad tag clients (`RIGA::AdTagManager`). Billboards are the objects
/// tagged with a name of `SponsorTags`. A picture that cannot be had leaves its material as it was.
class ExternalTexturesManager : public engine::Component {
  TORVANE_COMPONENT(ExternalTexturesManager, engine::Component)

 public:
  enum class SponsorTags : int32_t { Sponsor = 0, Sponsor2 = 1, Sponsor3 = 2 };
  static constexpr std::array<engine::EnumEntry<SponsorTags>, 3> kSponsorTagNames{
      {{SponsorTags::Sponsor, "Sponsor"}, {SponsorTags::Sponsor2, "Sponsor2"}, {SponsorTags::Sponsor3, "Sponsor3"}}};
  friend constexpr std::span<const engine::EnumEntry<SponsorTags>> EnumNamesOf(SponsorTags) { return kSponsorTagNames; }

  struct ExternalTextureItem {
    TORVANE_RECORD(ExternalTextureItem)
    static void Describe(engine::TypeInfo<ExternalTextureItem>& type);
    /// A file name relative to the application's data folder.
    std::string url;
    std::shared_ptr<engine::Material> material;
  };

  struct ReloadedImageDefinition {
    TORVANE_RECORD(ReloadedImageDefinition)
    static void Describe(engine::TypeInfo<ReloadedImageDefinition>& type);
    /// The picture size it serves, "512x256".
    std::string description;
    /// The ad tag server's delivery address; empty takes the one of the settings.
    std::string baseURL;
    int zoneId = 0;
    std::string location;
    int billboardMaxNum = 0;
    std::shared_ptr<engine::Material> sourceMaterial;
  };

  static void Describe(engine::TypeInfo<ExternalTexturesManager>& type);

  void OnBegin();

  void LoadTextures();
  void InitializeReloadedSDK();
  void LoadDefaultTextures();
  void OnLevelStarted();
  void PreloadReloadedTextures();
  void AssignMaterials();
  void FillMaterialList();
  bool CheckSponsorMaterial(const std::string& name) const;
  const ReloadedImageDefinition* GetReloadedImageDefinition(const std::string& key);
  void CreatePREReloadedGO();

  /// A material's name: the name given to a prepared copy, else its file's name without folder or extension.
  std::string MaterialName(const engine::Material& material) const;
  /// The root of the ad tag clients, or null.
  engine::Node* ParentObject() const { return parentObj.Get(); }

  bool enableReloadedSDK = false;
  bool preloadReloadedADV = false;
  std::vector<SponsorTags> tagsEnable{SponsorTags::Sponsor, SponsorTags::Sponsor2, SponsorTags::Sponsor3};
  bool isReady = false;
  std::vector<std::shared_ptr<engine::Texture>> defaultImages;
  std::vector<ExternalTextureItem> texturesList;
  std::vector<ReloadedImageDefinition> reloadedImages;
  std::vector<std::shared_ptr<engine::Material>> materialList;
  std::map<std::string, const ReloadedImageDefinition*> imgDefinitionCache;
  engine::Ref<engine::Node> parentObj;
  std::vector<std::shared_ptr<engine::Material>> preloadedMaterial;

 private:
  engine::Routine DownloadTextures();
  engine::Routine CreateClients();
  engine::Routine PrepareMaterials();
  void CreateClientsOver(const std::vector<std::shared_ptr<engine::Material>>& materials, bool persistentRoot);
  /// Every billboard of the enabled tags, in tag order.
  std::vector<engine::Node*> Billboards() const;

  std::unordered_map<const engine::Material*, std::string> copyNames_;
};
