#pragma once

#include "game/core/math/kvx_bounds.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class LevelObject;

namespace KVX::Level {

/// One cell of the level's quad-tree: the objects attached to it, and counts by category and by level layer of the
/// objects attached to it or below it, so that a query can skip empty subtrees.
class LevelCell {
 public:
  explicit LevelCell(const KVX::Math::KVXBounds& bounds) : bounds(bounds) {}

  const KVX::Math::KVXBounds& Bounds() const { return bounds; }
  const std::vector<LevelObject*>& Objects() const { return objects; }
  LevelCell* Parent() const { return parent; }
  /// Moves the cell from its old parent's children to the end of the new parent's.
  void Parent(LevelCell* newParent);
  const std::vector<LevelCell*>& Children() const { return children; }

  void AttachObject(LevelObject* object);
  void DetachObject(LevelObject* object);
  /// The deepest cell on the way down from the nearest enclosing ancestor that contains the object's bounds; the
  /// root when even the root does not.
  LevelCell* FindObjectContainmentCell(const LevelObject* object);
  int GetNumObjectsOfCategory(const std::string& category) const;
  /// The sum over the bits of `mask`; callers only test it for zero.
  int GetNumObjectsWithMask(int mask) const;
  void UpdateNumObjectsOfCategory(const std::string& category, int delta);
  void UpdateNumObjectsWithMask(int mask, int delta);
  void RecurseQuery(const KVX::Math::KVXBounds& box, const std::string* category, int mask, bool inside,
                    std::vector<LevelObject*>& out) const;

  /// A tree `depth` levels deep below the root over `bounds`, split in the horizontal plane; owns every cell.
  static std::vector<std::unique_ptr<LevelCell>> BuildQuadTree(const KVX::Math::KVXBounds& bounds, int depth, bool yUp);

 private:
  KVX::Math::KVXBounds bounds;
  std::vector<LevelObject*> objects;
  std::map<std::string, int, std::less<>> numObjectsByCat;
  std::array<int, 32> numObjectsByMask{};
  LevelCell* parent = nullptr;
  std::vector<LevelCell*> children;
};

/// The names of the level layers, each with its own bit.
class Layers {
 public:
  /// The next bit (1, 2, 4...), given to `name`.
  int Register(const std::string& name);
  const std::vector<std::string>& Names() const { return names; }

 private:
  int uniqueLayerBit = 1;
  std::vector<std::string> names;
  std::array<int, 32> maps = [] {
    std::array<int, 32> all{};
    all.fill(-1);
    return all;
  }();
};

}  // namespace KVX::Level
