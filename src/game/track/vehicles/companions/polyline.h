#pragma once

#include "game/core/math/kvx_vector3.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Mesh;
}

namespace KVX::VFX {

/// A strip of quads through a ring of points, drawn as one run-time mesh: skid marks. When the ring is full the
/// oldest quads are overwritten in turn; a point marked `isFirst` starts a new strip, not joined to the one before.
class Polyline {
 public:
  struct Point {
    Math::KVXVector3 point;
    Math::KVXVector3 tangent = Math::KVXVector3::forward;
    Math::KVXVector3 normal = Math::KVXVector3::up;
    float width = 0;
    float u0 = 0, u1 = 1, v = 0;
    bool isFirst = false;
  };

  /// `now` gives the time in seconds (the master time source's, as a rule).
  Polyline(std::string meshName, int numPoints, const Point& start, std::function<float()> now);

  void Reset(const Point& start);
  /// False when the point is too close in space or time to the last one taken.
  bool AddPoint(const Point& point);
  void PushBack(const Point& point);
  /// Point i, from the oldest held (0) to the newest.
  const Point& operator[](int i) const { return points[Slot(i)]; }
  void Set(int i, const Point& point);
  const Point& Front() const { return (*this)[0]; }
  const Point& Back() const { return (*this)[count - 1]; }
  void Back(const Point& point) { Set(count - 1, point); }
  int Count() const { return count; }
  float Length() const;
  /// Hands the vertices to the mesh and refreshes its bounds.
  void Flush();
  const std::shared_ptr<engine::Mesh>& Mesh() const { return mesh; }

  float minDistBetweenPoints = 0;
  float minTimeBetweenPoints = 0;

 private:
  int Slot(int i) const;
  void FillQuad(int quad, const Point& a, const Point& b);

  std::function<float()> now;
  std::vector<Point> points;
  std::shared_ptr<engine::Mesh> mesh;
  int maxIndex;
  int backIndex = 1;
  int count = 1;
  float lastPointTimeStamp = 0;
  Math::KVXVector3 lastPointPosition;
};

}  // namespace KVX::VFX
