#pragma once

#include "engine/io/xml.h"
#include "engine/scene/layer_table.h"
#include "engine/scene/load_context.h"
#include "engine/scene/world.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Asset;
class Prefab;
class TypeInfoBase;

/// The scene loader's side of LoadContext: it counts what it reported, so that a failed field is reported once, and
/// it knows the element being read, so that a reference resolved later names the line that wrote it.
class SceneLoadContext : public LoadContext {
 public:
  virtual int ErrorCount() const = 0;
  /// Makes `element` the place that later errors name; returns the previous place.
  virtual XmlElement SetPlace(const XmlElement& element) = 0;
};

/// Reads the fields of a described object from an element: each attribute is a field, each child element a list or
/// record field. Attributes named in `reserved` are the caller's. Every problem is reported through `context` at the
/// line where it is, once; returns whether there was none.
bool ParseFields(const TypeInfoBase& type, void* object, const XmlElement& element, LoadContext& context,
                 std::span<const std::string_view> reserved = {});

/// Builds scenes and prefabs from their files (docs/content.md) and copies trees, for the World. Every object of a
/// file or copy exists, and look-ups find it, before any of its creation steps runs: the tree is built inactive inside
/// an ActivationBatch, then put in place, and the batch runs the steps in hierarchy order, which is file order.
/// References are resolved once the file is built, so their paths name objects as the file leaves them (after a
/// `path` override renamed one); a prefab's own references are resolved before its instance's overrides apply.
/// Errors name file and line; the build goes on past them to report the rest.
class SceneLoader {
 public:
  explicit SceneLoader(World& world);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;

  /// The world's loader, made on first use.
  static SceneLoader& Of(World& world);

  std::shared_ptr<SceneLoad> LoadScene(std::string_view name, LoadMode mode);
  /// A single load destroys the old objects at once, so it must not be called from a component that goes with them;
  /// such a component calls LoadScene, which does its work at the end of the frame.
  Status LoadSceneNow(std::string_view name, LoadMode mode);
  void UnloadScene(std::string_view name);
  std::vector<std::string> CheckFile(std::string_view contentPath,
                                     const std::function<void(const Node& built)>& inspect);
  /// The prefab's tree under `parent`; errors are logged, and what could be built is returned.
  Node* Instantiate(const Prefab& prefab, Node* parent);
  Node* Clone(const Node& original, Node* parent, const Vec3* position, const Quat* rotation);

  /// Advances the load at the head of the queue by one stage: parse, then read the prefabs it names (a few per
  /// frame), then build. Runs once a frame, at the end of it.
  void Step();

  /// The content path of a scene: "main" is "scenes/main.xml"; a path ("tests/road.xml") is kept.
  static std::string ScenePath(std::string_view name);
  /// The name that nodes record and UnloadScene takes: "scenes/main.xml" and "main" are both "main".
  static std::string SceneNameOf(std::string_view name);

 private:
  class Build;
  struct PendingLoad;

  static void SetSceneName(Node& node, const std::string& scene);
  /// Replaces or adds to the world: the single-mode unload, the build and the OnSceneLoaded pass.
  std::vector<std::string> BuildScene(const XmlDocument& document, const std::string& sceneName, LoadMode mode);
  void UnloadAllButPersistent();
  void Finish(PendingLoad& load, std::vector<std::string> errors);
  /// Once a scene is built, the store lets go of what nothing holds, and the parses of the prefabs instantiated since
  /// the last scene go.
  void LetGoOfBuiltFrom();
  void EnsureStepper();
  /// Keeps the parse of a prefab instantiated outside a scene's build: one that a pool or a spawner makes once is
  /// likely to be made again soon, and is then not parsed again.
  void KeepRecentParse(std::shared_ptr<const XmlDocument> document);

  World& world_;
  std::deque<std::unique_ptr<PendingLoad>> loads_;
  bool stepperAdded_ = false;
  static constexpr size_t kRecentParses = 4;
  std::array<std::shared_ptr<const XmlDocument>, kRecentParses> recentParses_;
};

}  // namespace engine
