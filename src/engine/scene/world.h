#pragma once

#include "engine/base/clock.h"
#include "engine/base/name.h"
#include "engine/base/random.h"
#include "engine/base/result.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationSystem;
class AssetStore;
class AudioSystem;
class InputSystem;
class Physics2D;
class PhysicsWorld;
class Prefab;
class RenderSystem;
class Scheduler;
class SceneLoader;
class TweenSystem;

/// A plug-in of the frame: physics, drawing, sound and the like hook into the World's frame at fixed points.
/// Every hook is optional.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  /// After the components' fixed steps: advance the simulation and report contacts and triggers.
  virtual void FixedStep(float /*seconds*/) {}
  /// After all fixed steps of a frame, before input: place drawn poses between the last two steps.
  virtual void AfterFixedSteps(float /*alpha*/) {}
  /// The input pass: turn raw touches and keys into this frame's state.
  virtual void Input() {}
  /// After routines and delayed calls.
  virtual void Animate(float /*scaledDelta*/, float /*realDelta*/) {}
  /// After the late frame steps.
  virtual void Draw() {}
  /// After drawing and the end-of-frame routines, before the buffer is shown.
  virtual void Present() {}
  /// An object became inactive or is about to be destroyed (bodies leave the simulation, sources stop...).
  virtual void NodeDeactivated(Node& /*node*/) {}
};

enum class LoadMode { Single, Additive };

/// The state of a scene load in progress. A routine can wait for it: co_await Until([&] { return load->Done(); }).
class SceneLoad {
 public:
  float Progress() const { return progress_; }
  bool Done() const { return done_; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& SceneName() const { return name_; }

 private:
  friend class World;
  friend class SceneLoader;
  std::string name_;
  std::string error_;
  float progress_ = 0;
  bool done_ = false;
};

struct WorldOptions {
  /// The folder that holds the baked content (scenes/, prefabs/, models/...).
  std::string contentFolder;
  uint64_t seed = 1;
  /// Injected clocks; the World makes steady and system ones when these are null.
  std::shared_ptr<FrameClock> frameClock;
  std::shared_ptr<WallClock> wallClock;
};

/// Everything that lives in one running game: the objects, their components, the clock, the scheduler of routines
/// and delayed calls, the systems, and the loaded scenes. One frame runs, in order:
///   first-frame steps of new components; the fixed steps that are due (each: components' fixed steps, then physics,
///   then trigger and contact reports, then routines waiting for a fixed step); input; frame steps; routines and
///   delayed calls; animation; late frame steps; drawing; end-of-frame routines; destruction.
class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;

  /// The world made last and not yet destroyed: what process-wide accessors (a manager's Instance) search.
  static World* Current();

  // ---- objects ----
  /// A new active object at the top level (or under `parent`). Its components come with Add.
  Node* CreateNode(std::string_view name, Node* parent = nullptr);
  /// Destroys an object and its descendants at the end of the frame, or after `delay` scaled seconds.
  void Destroy(Node* node, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  /// Destroys at once: disable and destroy steps run before this returns, and references read null after.
  void DestroyNow(Node* node);
  /// A copy of `original` and its descendants under `parent`, with each reference into the copied tree remapped to
  /// the copy. The copy's creation steps run before this returns if it is active.
  Node* Clone(const Node& original, Node* parent = nullptr);
  Node* Clone(const Node& original, const Vec3& position, const Quat& rotation, Node* parent = nullptr);
  /// An instance of a prefab file ("prefabs/cars/rocket.xml"), or null and a logged error.
  Node* Instantiate(std::string_view prefabPath, Node* parent = nullptr);
  Node* Instantiate(const Prefab& prefab, Node* parent = nullptr);

  // ---- look-ups: active objects only, unless said otherwise ----
  /// By name, at any depth; the first in hierarchy order.
  Node* Find(std::string_view name) const;
  /// By path from the top ("/UI/StartPage" or "UI/StartPage"); the last step may be inactive.
  Node* FindPath(std::string_view path) const;
  Node* FindWithTag(Name tag) const;
  void FindAllWithTag(Name tag, std::vector<Node*>& out) const;
  /// The first component of type T (or derived) on an active object, in creation order. Indexed: cheap enough to
  /// call every frame.
  template <class T>
  T* FindFirst() const {
    return static_cast<T*>(FindFirst(TypeOf<T>()));
  }
  template <class T>
  void FindAll(std::vector<T*>& out, bool includeInactive = false) const;
  Component* FindFirst(const TypeInfoBase& type) const;
  void FindAll(const TypeInfoBase& type, std::vector<Component*>& out, bool includeInactive = false) const;
  /// The top-level objects, in order.
  std::span<Node* const> Roots() const { return roots_; }
  /// Every live object; for the driver's count.
  size_t NodeCount() const;

  // ---- scenes ----
  /// Starts loading a scene file ("main" is content/scenes/main.xml). Single first unloads every object that is not
  /// persistent. The load finishes over the next frames; the asset store then lets go of what nothing holds (the
  /// prefab documents it was built from), and every live component hears OnSceneLoaded.
  std::shared_ptr<SceneLoad> LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
  /// The same, finished before it returns.
  Status LoadSceneNow(std::string_view name, LoadMode mode = LoadMode::Single);
  /// Destroys the objects that came from a scene file.
  void UnloadScene(std::string_view name);
  /// Checks a scene or prefab file without keeping what it builds: every error with file and line. `inspect`, if
  /// given, sees the built objects (inactive, under a holder) before they go.
  std::vector<std::string> CheckFile(std::string_view contentPath,
                                     const std::function<void(const Node& built)>& inspect = {});

  // ---- the frame ----
  /// Runs one frame, reading the frame clock.
  void Frame();
  const FrameTime& Time() const { return time_; }
  FrameTime& Time() { return time_; }
  Random& GetRandom() { return random_; }
  /// Draws for looks alone (where a swaying flag starts), apart from `GetRandom`, so that scenery never shifts the
  /// draws a seeded run repeats; it starts from the same seed in every world.
  Random& SceneryRandom() { return sceneryRandom_; }
  const WallClock& GetWallClock() const { return *wallClock_; }
  const FrameClock& GetFrameClock() const { return *frameClock_; }
  /// The content folder given at construction.
  const std::string& ContentFolder() const { return options_.contentFolder; }

  // ---- the application's life ----
  /// Tells every live component that the application was paused or resumed (OnAppPause), focused or not
  /// (OnAppFocus), or is quitting (OnAppQuit). Repeats of the same state are passed on as they come.
  void SendAppPause(bool paused);
  void SendAppFocus(bool focused);
  void SendAppQuit();
  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // ---- systems ----
  Scheduler& GetScheduler() { return *scheduler_; }
  /// Adds a frame plug-in; the World owns it. Systems run in the order added.
  template <class S>
  S& AddSystem(std::unique_ptr<S> system) {
    S& added = *system;
    systems_.push_back(std::move(system));
    return added;
  }
  // The standard systems, set by whoever builds the world (app, driver, tests); null when absent.
  PhysicsWorld* Physics() const { return physics_; }
  Physics2D* GetPhysics2D() const { return physics2D_; }
  RenderSystem* Render() const { return render_; }
  AudioSystem* Audio() const { return audio_; }
  InputSystem* Input() const { return input_; }
  AssetStore& Assets() const { return *assets_; }
  TweenSystem* Tweens() const { return tweens_; }
  AnimationSystem* Animation() const { return animation_; }
  void SetPhysics(PhysicsWorld* physics) { physics_ = physics; }
  void SetPhysics2D(Physics2D* physics) { physics2D_ = physics; }
  void SetRender(RenderSystem* render) { render_ = render; }
  void SetAudio(AudioSystem* audio) { audio_ = audio; }
  void SetInput(InputSystem* input) { input_ = input; }
  void SetTweens(TweenSystem* tweens) { tweens_ = tweens; }
  void SetAnimation(AnimationSystem* animation) { animation_ = animation; }

  /// A hash of every active object's world pose, for determinism checks.
  uint64_t PoseHash() const;

  /// Each message sent or broadcast that reached no component, with how often; for finding messages sent to the
  /// wrong object. A message that may go unanswered still counts.
  std::vector<std::pair<Name, uint32_t>> UnreceivedMessages() const;

  /// While a batch is open, activation runs no steps: objects become active in the hierarchy (and so visible to
  /// look-ups) at once, and closing the last batch runs the creation and enable steps of everything activated
  /// meanwhile, in activation order. Scene loads, instantiation and clones build whole trees this way, so that every
  /// object of the tree exists before any creation step runs.
  class ActivationBatch {
   public:
    explicit ActivationBatch(World& world);
    ~ActivationBatch();
    ActivationBatch(const ActivationBatch&) = delete;

   private:
    World& world_;
  };

 private:
  friend class Node;
  friend class Component;
  friend class SceneLoader;
  void RunBeginSteps();
  void RunDueDestroys();
  void RunDestroys();

 public:
  /// Tells every live component that a scene finished loading (OnSceneLoaded). The scene loader calls it.
  void NotifySceneLoaded();
  struct Impl;

 private:
  WorldOptions options_;
  FrameTime time_;
  Random random_;
  Random sceneryRandom_{0x7a11f1a6};
  std::shared_ptr<FrameClock> frameClock_;
  std::shared_ptr<WallClock> wallClock_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<AssetStore> assets_;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<SceneLoader> loader_;  // scenes, prefabs and clones: scene_loader.h
  std::vector<Node*> roots_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  PhysicsWorld* physics_ = nullptr;
  Physics2D* physics2D_ = nullptr;
  RenderSystem* render_ = nullptr;
  AudioSystem* audio_ = nullptr;
  InputSystem* input_ = nullptr;
  TweenSystem* tweens_ = nullptr;
  AnimationSystem* animation_ = nullptr;
  bool quitRequested_ = false;
  World* previous_ = nullptr;
  static World* current;
};

template <class T>
void World::FindAll(std::vector<T*>& out, bool includeInactive) const {
  std::vector<Component*> found;
  FindAll(TypeOf<T>(), found, includeInactive);
  for (Component* component : found) out.push_back(static_cast<T*>(component));
}

}  // namespace engine
