/*
 * Loads pictures into sponsor materials and builds ad tag clients for them, in two flows. In the
 * picture flow, OnBegin leads through LoadTextures to DownloadTextures, which walks texturesList
 * one item at a time over several frames and then raises isReady. In the ad flow, PrepareMaterials
 * makes fresh copies, or FillMaterialList collects materials from tagged billboards, and
 * CreateClientsOver builds a node for each under one root. With preloading on,
 * PreloadReloadedTextures has to run before OnLevelStarted, because AssignMaterials does nothing
 * while preloadedMaterial is empty.
 */
#include "game/services/external_textures_manager.h"

#include "engine/base/log.h"
#include "engine/io/http_client.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/app/app_services.h"
#include "game/core/core_utils.h"
#include "game/services/ad_services.h"
#include "game/services/ad_tag_manager.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

/// The picture at a "file://" address (any "?" suffix dropped), or why not.
engine::Result<engine::Image> ReadLocalPicture(std::string_view address) {
  std::string path(address.substr(std::string_view("file://").size()));
  if (const size_t query = path.find('?'); query != std::string::npos) path.resize(query);
  std::ifstream file(path, std::ios::binary);
  if (!file) return engine::Result<engine::Image>::Failure(fmt::format("cannot read {}", path));
  // The extra parentheses round the first iterator keep this a variable; without them it would
  // declare a function.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return engine::Image::DecodePng(bytes, path);
}

void ShowPicture(engine::Material& material, std::shared_ptr<engine::Texture> texture) {
  material.texture = std::move(texture);
  // A picture of its own fills the whole face, whatever part of an atlas the material showed before.
  material.textureOffset = {0, 0};
  material.textureScale = {1, 1};
}

}  // namespace

void ExternalTexturesManager::ExternalTextureItem::Describe(engine::TypeInfo<ExternalTextureItem>& type) {
  type.Field("url", &ExternalTextureItem::url).Field("material", &ExternalTextureItem::material);
}

void ExternalTexturesManager::ReloadedImageDefinition::Describe(engine::TypeInfo<ReloadedImageDefinition>& type) {
  type.Field("description", &ReloadedImageDefinition::description)
      .Field("baseURL", &ReloadedImageDefinition::baseURL)
      .Field("zoneId", &ReloadedImageDefinition::zoneId)
      .Field("location", &ReloadedImageDefinition::location)
      .Field("billboardMaxNum", &ReloadedImageDefinition::billboardMaxNum)
      .Field("sourceMaterial", &ReloadedImageDefinition::sourceMaterial);
}

// The fields left out, such as isReady, materialList and parentObj, are built while the game runs.
// Handlers are registered by text, so renaming a method does not rename its message.
void ExternalTexturesManager::Describe(engine::TypeInfo<ExternalTexturesManager>& type) {
  type.Field("enableReloadedSDK", &ExternalTexturesManager::enableReloadedSDK)
      .Field("preloadReloadedADV", &ExternalTexturesManager::preloadReloadedADV)
      .Field("tagsEnable", &ExternalTexturesManager::tagsEnable)
      .Field("defaultImages", &ExternalTexturesManager::defaultImages)
      .Field("texturesList", &ExternalTexturesManager::texturesList)
      .Field("reloadedImages", &ExternalTexturesManager::reloadedImages)
      .Handler("OnLevelStarted", &ExternalTexturesManager::OnLevelStarted)
      .Handler("PreloadReloadedTextures", &ExternalTexturesManager::PreloadReloadedTextures)
      .Handler("FillMaterialList", &ExternalTexturesManager::FillMaterialList);
}

// isReady is lowered only here; a reload begun later by OnLevelStarted leaves it as it stands.
void ExternalTexturesManager::OnBegin() {
  isReady = false;
  LoadTextures();
}

void ExternalTexturesManager::LoadTextures() {
  if (enableReloadedSDK) {
    InitializeReloadedSDK();
  } else {
    StartRoutine(DownloadTextures(), engine::Name("DownloadTextures"));
  }
}

// The defaults go in before the download starts, so a downloaded picture replaces its default and
// a failed one leaves the default showing. Clearing the cache also drops its pointers into
// reloadedImages.
void ExternalTexturesManager::InitializeReloadedSDK() {
  materialList.clear();
  imgDefinitionCache.clear();
  LoadDefaultTextures();
  StartRoutine(DownloadTextures(), engine::Name("DownloadTextures"));
}

void ExternalTexturesManager::LoadDefaultTextures() {
  // Also keeps the modulo below from dividing by zero. With two defaults and five items, the items
  // get pictures 0, 1, 0, 1, 0.
  if (defaultImages.empty()) return;
  for (size_t i = 0; i < texturesList.size(); ++i) {
    if (engine::Material* material = texturesList[i].material.get())
      ShowPicture(*material, defaultImages[i % defaultImages.size()]);
  }
}

// Handles the items strictly one after another. isReady at the end means that the pass is over,
// not that every picture arrived.
engine::Routine ExternalTexturesManager::DownloadTextures() {
  for (size_t i = 0; i < texturesList.size(); ++i) {
    // Looked for in the game's own data folder: never in the folder around it, which other programs share.
    const std::string address = KVX::Core::CoreUtils::GetDataFolderPath(texturesList[i].url, true);
    // Starts as a failure, so an address that is neither a local file nor a web address, or a
    // missing HTTP client, ends in the "kept" branch below.
    engine::Result<engine::Image> picture = engine::Result<engine::Image>::Failure("not requested");
    if (address.starts_with("file://")) {
      picture = ReadLocalPicture(address);
      // A local picture is read and decoded without waiting, so giving up the frame after each one
      // spreads a long list over several frames.
      co_await engine::NextFrame();
    } else if (engine::HttpClient* http = GetAppServices().http; http && RIGA::IsWebAddress(address)) {
      // The handle stays in the routine's frame during the wait, which keeps the pointer captured
      // by the condition valid.
      engine::HttpHandle request = http->Get(address);
      engine::HttpRequest* pending = request.get();
      co_await engine::Until([pending] { return pending->Done(); });
      picture = request->Succeeded() ? engine::Image::DecodePng(request->Bytes(), address)
                                     : engine::Result<engine::Image>::Failure(request->Error());
    }
    // The list can change while a request runs; the item is looked up again.
    if (i >= texturesList.size()) break;
    if (!picture) {
      engine::Log::Info("Sponsor picture {} kept: {}", texturesList[i].url, picture.Error());
      continue;
    }
    if (engine::Material* material = texturesList[i].material.get())
      ShowPicture(*material, std::make_shared<engine::Texture>(std::move(picture.Value())));
  }
  isReady = true;
}

void ExternalTexturesManager::OnLevelStarted() {
  if (!enableReloadedSDK) return;
  if (preloadReloadedADV) {
    AssignMaterials();
  } else {
    InitializeReloadedSDK();
  }
}

// The old copies are dropped at once, before the routine that makes the new ones is started.
void ExternalTexturesManager::PreloadReloadedTextures() {
  preloadedMaterial.clear();
  StartRoutine(PrepareMaterials(), engine::Name("PrepareMaterials"));
}

// Numbering starts again for each definition: a billboardMaxNum of 3 gives sponsor0, sponsor1 and
// sponsor2, and the next definition begins at sponsor0 too. A count of zero or less makes no
// copies.
engine::Routine ExternalTexturesManager::PrepareMaterials() {
  for (const ReloadedImageDefinition& definition : reloadedImages) {
    if (!definition.sourceMaterial) continue;
    for (int copy = 0; copy < definition.billboardMaxNum; ++copy) {
      std::shared_ptr<engine::Material> material = definition.sourceMaterial->Copy();
      // The address serves as the key and has to be taken before the move on the next line empties
      // the pointer.
      copyNames_[material.get()] = fmt::format("sponsor{}", copy);
      preloadedMaterial.push_back(std::move(material));
    }
  }
  // Comes after the loop because the clients are built from the finished preloadedMaterial list.
  CreatePREReloadedGO();
  co_await engine::EndOfFrame();
}

// The order follows tagsEnable, and a tag listed there twice yields its objects twice.
std::vector<engine::Node*> ExternalTexturesManager::Billboards() const {
  std::vector<engine::Node*> billboards;
  std::vector<engine::Node*> tagged;
  for (SponsorTags tag : tagsEnable) {
    tagged.clear();
    GetWorld().FindAllWithTag(engine::Name(engine::EnumName(tag)), tagged);
    billboards.insert(billboards.end(), tagged.begin(), tagged.end());
  }
  return billboards;
}

// Deals the prepared copies out in turn: two copies over five billboards go 0, 1, 0, 1, 0. The
// empty check protects both the index and the modulo.
void ExternalTexturesManager::AssignMaterials() {
  if (preloadedMaterial.empty()) return;
  size_t index = 0;
  for (engine::Node* billboard : Billboards()) {
    engine::MeshRenderer* renderer = billboard->Get<engine::MeshRenderer>();
    // Skipped before the index moves on, so an object without a renderer uses up no copy.
    if (!renderer) continue;
    // Replaces the renderer's whole material list with this single entry.
    renderer->materials = {preloadedMaterial[index]};
    index = (index + 1) % preloadedMaterial.size();
  }
}

// Adds to materialList, which InitializeReloadedSDK empties. A material shared by two billboards
// is entered twice.
void ExternalTexturesManager::FillMaterialList() {
  for (engine::Node* billboard : Billboards()) {
    const engine::MeshRenderer* renderer = billboard->Get<engine::MeshRenderer>();
    if (!renderer) continue;
    for (const std::shared_ptr<engine::Material>& material : renderer->materials) {
      if (material && CheckSponsorMaterial(MaterialName(*material))) materialList.push_back(material);
    }
  }
  StartRoutine(CreateClients(), engine::Name("CreateClients"));
}

engine::Routine ExternalTexturesManager::CreateClients() {
  CreateClientsOver(materialList, false);
  co_await engine::EndOfFrame();
}

// Compares by prefix, so a listed material named "Board" also accepts "Board_2", but not "board".
bool ExternalTexturesManager::CheckSponsorMaterial(const std::string& name) const {
  for (const ExternalTextureItem& item : texturesList) {
    if (item.material && name.starts_with(MaterialName(*item.material))) return true;
  }
  return false;
}

// The cache holds pointers into reloadedImages, so it must be cleared whenever that list is
// changed. Where descriptions repeat, the first entry wins. A miss is not cached: the search and
// the warning come again on the next call.
const ExternalTexturesManager::ReloadedImageDefinition* ExternalTexturesManager::GetReloadedImageDefinition(
    const std::string& key) {
  if (auto cached = imgDefinitionCache.find(key); cached != imgDefinitionCache.end()) return cached->second;
  for (const ReloadedImageDefinition& definition : reloadedImages) {
    if (definition.description == key) {
      imgDefinitionCache[key] = &definition;
      return &definition;
    }
  }
  engine::Log::Warning("*** NO RELOADED IMAGE DEFINED FOR {}", key);
  return nullptr;
}

void ExternalTexturesManager::CreatePREReloadedGO() { CreateClientsOver(preloadedMaterial, preloadReloadedADV); }

// Both material lists share parentObj, so building clients for one replaces the root built for the
// other.
void ExternalTexturesManager::CreateClientsOver(const std::vector<std::shared_ptr<engine::Material>>& materials,
                                                bool persistentRoot) {
  engine::World& world = GetWorld();
  if (engine::Node* old = parentObj.Get()) world.Destroy(old);
  engine::Node* root = world.CreateNode("ReloadedObjects");
  parentObj = root;
  if (persistentRoot) root->Add<RIGA::AdvRootBehaviour>();
  for (size_t i = 0; i < materials.size(); ++i) {
    // The node is made before the checks, so numbers follow list positions: if the second of three
    // materials has no texture, Adv2 still exists but carries no client.
    engine::Node* child = world.CreateNode(fmt::format("Adv{}", i + 1), root);
    const std::shared_ptr<engine::Material>& material = materials[i];
    if (!material) continue;
    const engine::Texture* picture = material->texture.get();
    if (!picture) continue;
    // A picture 512 wide and 256 high gives "512x256", which must equal a definition's description
    // exactly.
    const std::string key = fmt::format("{}x{}", picture->Width(), picture->Height());
    const ReloadedImageDefinition* definition = GetReloadedImageDefinition(key);
    if (!definition) continue;
    auto* client = child->Add<RIGA::AdTagManager>();
    client->BaseUrl = definition->baseURL;
    client->ZoneId = definition->zoneId;
    client->Location = definition->location;
    client->AdMaterial = material;
  }
}

std::string ExternalTexturesManager::MaterialName(const engine::Material& material) const {
  if (auto named = copyNames_.find(&material); named != copyNames_.end()) return named->second;
  // Only the last extension goes: "ads/Board.v2.mat" gives "Board.v2".
  return std::filesystem::path(material.Path()).stem().string();
}

TORVANE_REGISTER(ExternalTexturesManager);
