/*
 * Sorts level objects into a quad-tree and answers box queries filtered by category and layer
 * mask. Attaching or detaching an object changes the counts of its cell and of every ancestor, and
 * RecurseQuery relies on those counts to drop a subtree without visiting it. Cells point to
 * parents, children and objects without owning them; the vector returned by BuildQuadTree owns the
 * cells and must outlive their use.
 */
#include "game/track/level/level_cell.h"

#include "game/core/math/kvx_math.h"
#include "game/track/level/level_object.h"

#include <algorithm>

namespace KVX::Level {

using KVX::Math::KVXBounds;
using KVX::Math::KVXMath;
using KVX::Math::KVXVector3;

// Only the links change; the counts of the old and new ancestors are not adjusted. BuildQuadTree
// calls this on cells that are still empty, where there is nothing to carry over.
void LevelCell::Parent(LevelCell* newParent) {
  if (parent) std::erase(parent->children, this);
  parent = newParent;
  if (parent) parent->children.push_back(this);
}

// The object must be in no cell beforehand, since no earlier entry is looked for or removed.
void LevelCell::AttachObject(LevelObject* object) {
  objects.push_back(object);
  object->cell = this;
  UpdateNumObjectsOfCategory(object->category, +1);
  UpdateNumObjectsWithMask(object->layersMask, +1);
}

void LevelCell::DetachObject(LevelObject* object) {
  auto found = std::find(objects.begin(), objects.end(), object);
  // An object that is not in this cell must leave the counts alone, or they would fall below the
  // real number and queries would skip occupied subtrees.
  if (found == objects.end()) return;
  objects.erase(found);
  if (object->cell == this) object->cell = nullptr;
  UpdateNumObjectsOfCategory(object->category, -1);
  UpdateNumObjectsWithMask(object->layersMask, -1);
}

LevelCell* LevelCell::FindObjectContainmentCell(const LevelObject* object) {
  const KVXBounds& box = object->Bounds();
  // The search climbs until a cell encloses the box, then descends as long as some child does. In
  // a root spanning -8 to 8 on x and z, a box from 1 to 2 on both goes into the 0 to 8 quarter and
  // on down, while one crossing x = 0 stays at the root.
  LevelCell* cell = this;
  while (cell->parent && !cell->bounds.Contains(box)) cell = cell->parent;
  for (bool descended = true; descended;) {
    descended = false;
    for (LevelCell* child : cell->children) {
      if (child->bounds.Contains(box)) {
        cell = child;
        descended = true;
        break;
      }
    }
  }
  return cell;
}

int LevelCell::GetNumObjectsOfCategory(const std::string& category) const {
  auto found = numObjectsByCat.find(category);
  return found == numObjectsByCat.end() ? 0 : found->second;
}

int LevelCell::GetNumObjectsWithMask(int mask) const {
  int sum = 0;
  for (int bit = 0; bit < 32; ++bit) {
    // The unsigned cast lets bit 31 be tested like the others. An object with mask 5 is counted
    // under bits 0 and 2, so asking for mask 5 counts it twice.
    if (static_cast<uint32_t>(mask) >> bit & 1u) sum += numObjectsByMask[bit];
  }
  return sum;
}

void LevelCell::UpdateNumObjectsOfCategory(const std::string& category, int delta) {
  // Objects without a category are not counted, so a query for the empty category ends at the root
  // with no result.
  if (category.empty()) return;
  for (LevelCell* cell = this; cell; cell = cell->parent) cell->numObjectsByCat[category] += delta;
}

void LevelCell::UpdateNumObjectsWithMask(int mask, int delta) {
  // An object on no layer is found only by queries with mask -1, which skip the layer filter.
  if (mask == 0) return;
  for (LevelCell* cell = this; cell; cell = cell->parent) {
    for (int bit = 0; bit < 32; ++bit) {
      if (static_cast<uint32_t>(mask) >> bit & 1u) cell->numObjectsByMask[bit] += delta;
    }
  }
}

namespace {
// The three-way test of a box against the query box: contained, overlapping or apart.
KVXMath::ClipStatus Clip(const KVXBounds& query, const KVXBounds& box) { return KVXMath::GetClipStatus(query, box); }
}  // namespace

void LevelCell::RecurseQuery(const KVXBounds& box, const std::string* category, int mask, bool inside,
                             std::vector<LevelObject*>& out) const {
  // The counts cover the whole subtree, so a zero here rules out the children as well.
  if (category && GetNumObjectsOfCategory(*category) == 0) return;
  if (mask != -1 && GetNumObjectsWithMask(mask) == 0) return;
  if (!inside) {
    const KVXMath::ClipStatus status = Clip(box, bounds);
    if (status == KVXMath::ClipStatus::Outside) return;
    // Children lie within their parent, so once a cell is wholly inside the query box the flag is
    // passed down and neither cells nor objects below are tested against the box again.
    inside = status == KVXMath::ClipStatus::Inside;
  }
  for (LevelObject* object : objects) {
    // One shared bit is enough to match.
    if (mask != -1 && (object->LayersMask() & mask) == 0) continue;
    if (category && object->Category() != *category) continue;
    if (!inside && Clip(box, object->Bounds()) == KVXMath::ClipStatus::Outside) continue;
    out.push_back(object);
  }
  for (const LevelCell* child : children) child->RecurseQuery(box, category, mask, inside, out);
}

std::vector<std::unique_ptr<LevelCell>> LevelCell::BuildQuadTree(const KVXBounds& bounds, int depth, bool yUp) {
  std::vector<std::unique_ptr<LevelCell>> cells;
  // The root must come first, as LevelRoot takes the front cell as the root. A depth of 2 gives 1
  // + 4 + 16 = 21 cells, a depth of 0 the root alone.
  cells.push_back(std::make_unique<LevelCell>(bounds));
  struct Split {
    static void Run(LevelCell* cell, int level, int depth, bool yUp, std::vector<std::unique_ptr<LevelCell>>& all) {
      if (level >= depth) return;
      const KVXVector3 m = cell->bounds.min, big = cell->bounds.max, c = cell->bounds.center();
      // Quarters in order: (low, low), (high, low), (high, high), (low, high) of x and the horizontal axis.
      const float lows[2] = {m.x, c.x};
      const float highs[2] = {c.x, big.x};
      const float deepLow[2] = {yUp ? m.z : m.y, yUp ? c.z : c.y};
      const float deepHigh[2] = {yUp ? c.z : c.y, yUp ? big.z : big.y};
      const int order[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (const auto& [ix, iz] : order) {
        // Starting from a copy keeps the parent's full range on the vertical axis, which is never
        // split.
        KVXBounds quarter = cell->bounds;
        quarter.min.x = lows[ix];
        quarter.max.x = highs[ix];
        if (yUp) {
          quarter.min.z = deepLow[iz];
          quarter.max.z = deepHigh[iz];
        } else {
          quarter.min.y = deepLow[iz];
          quarter.max.y = deepHigh[iz];
        }
        auto child = std::make_unique<LevelCell>(quarter);
        child->Parent(cell);
        // The raw pointer is taken before the move empties child. It stays valid while the vector
        // grows, because the cells themselves are on the heap.
        LevelCell* added = child.get();
        all.push_back(std::move(child));
        Run(added, level + 1, depth, yUp, all);
      }
    }
  };
  Split::Run(cells.front().get(), 0, depth, yUp, cells);
  return cells;
}

int Layers::Register(const std::string& name) {
  // Names are kept in the order of their bits: the name at index 2 has bit 4.
  const int bit = uniqueLayerBit;
  uniqueLayerBit *= 2;
  names.push_back(name);
  return bit;
}

}  // namespace KVX::Level
