#pragma once

#include "engine/base/math.h"
#include "game/portal/award_data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace com::pellora::awards {

/// A granted award with the picture the page sent for it (PNG bytes) and that picture's size, read from its header.
class NotificationData : public AwardData {
 public:
  NotificationData(uint32_t id, std::string title, std::string description, std::vector<uint8_t> bitmapData);

  int32_t Width() const { return _width; }
  int32_t Height() const { return _height; }
  const std::vector<uint8_t>& BitmapData() const { return _bitmapData; }
  /// Bytes shorter than a PNG header give a size of 0 x 0.
  void SetBitmapData(std::vector<uint8_t> bytes);

 private:
  std::vector<uint8_t> _bitmapData;
  int32_t _width = 0;
  int32_t _height = 0;
};

/// The award of an "award_given" payload, its picture decoded from base64; none when the payload is no JSON object.
/// A picture that is not base64 leaves the record without one.
std::optional<NotificationData> BuildNotificationData(std::string_view json);

/// Where a picture of `width` x `height` pixels waits off screen for a start anchor in screen-relative units: past
/// the edge the anchor lies on or beyond, with a 10-pixel margin.
engine::Vec3 OffScreenPosition(engine::Vec3 start, int32_t width, int32_t height, engine::Vec2 screenPixels);

/// A notification's way to its destination. Arrival is when the direction turns over on an axis it was growing in;
/// a position already on its destination has arrived.
class AwardMotion {
 public:
  /// Aims at a destination and takes the first distance and direction steps.
  void Aim(engine::Vec3 destination, engine::Vec3 position);
  /// One frame: true on arrival, with the position put exactly on the destination.
  bool Step(engine::Vec3& position, float speed, float deltaTime);

  float Distance() const { return _distance; }

 private:
  void Measure(engine::Vec3 position);

  float _destinationX = 0, _destinationY = 0;
  float _distX = 0, _distY = 0;
  float _directionX = 0, _directionY = 0;
  float _distance = 0;
  float _lastDirectionX = 0, _lastDirectionY = 0;
  bool _directionChanged = false;
};

}  // namespace com::pellora::awards
