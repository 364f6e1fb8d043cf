#pragma once

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"
#include "game/run/game_enums.h"

#include <memory>
#include <vector>

class TorvaneObject;

/// A small fixed cache of animated obstacles for the road blocks, on the object named "Track". A block's object that
/// is hit swaps its still model for an animated copy from the cache; the copy goes back when the block leaves the
/// road.
class TorvaneObjectManager : public engine::Component {
  TORVANE_COMPONENT(TorvaneObjectManager, engine::Component)

 public:
  using ObjectType = torvane::TrackObjectType;

  /// One kind of obstacle: its template and a cache of `cacheSize` inactive copies.
  struct AnimatedObstacle {
    TORVANE_RECORD(AnimatedObstacle)
    static void Describe(engine::TypeInfo<AnimatedObstacle>& type);

    /// Makes the copies and marks them all free. A second call makes no more.
    void InitCache(engine::World& world);
    /// A free copy, activated; null (and a failed debug check) when the cache is spent.
    engine::Node* GetInstance();
    /// Deactivates a copy and marks it free again; an object not of this cache fails a debug check.
    void FreeInstance(engine::Node* object);
    /// Destroys the copies: they stand apart from the track, and would outlive its location.
    void DestroyCache(engine::World& world);
    int FreeCount() const { return static_cast<int>(freeIndices.size()); }

    ObjectType type = ObjectType::Void;
    std::shared_ptr<engine::Prefab> animatedTemplate;
    int cacheSize = 3;
    std::vector<engine::Ref<engine::Node>> cache;
    std::vector<int> freeIndices;  // a stack: the top is the back
  };

  static void Describe(engine::TypeInfo<TorvaneObjectManager>& type);

  void OnBegin();
  /// The copies go with the manager, as its location's scenery is destroyed.
  void OnDestroy();

  /// Places an animated copy of the object's kind on it; nothing when no record has its kind.
  void PlaceAnimatedObstacle(TorvaneObject& object);
  void FreeAnimatedObstacle(ObjectType type, engine::Node* object);

  std::vector<AnimatedObstacle> animatedObstacles;
};

/// An obstacle on a road block that can be knocked over: a hit hides its own renderer and asks the manager for an
/// animated copy in its place.
class TorvaneObject : public engine::Component {
  TORVANE_COMPONENT(TorvaneObject, engine::Component)

 public:
  using ObjectType = torvane::TrackObjectType;

  static void Describe(engine::TypeInfo<TorvaneObject>& type);

  void OnBegin();
  /// Scene content calls it; nothing in the code does.
  void ObstacleHit();
  /// The block left the road (or the run ended): the animated copy goes back to the cache.
  void OnPopFromTrack();

  ObjectType Type() const { return type; }
  bool AnimationStarted() const { return animationStarted; }
  engine::Node* AnimatedInstance() const { return animatedInstance.Get(); }

 private:
  friend class TorvaneObjectManager;
  engine::Ref<TorvaneObjectManager> objectManager;
  engine::Ref<engine::Node> animatedInstance;
  bool animationStarted = false;
  ObjectType type = ObjectType::Void;
};
