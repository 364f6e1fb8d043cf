/*
 * Turns an award payload into a record with a decoded picture and does the arithmetic that carries
 * that picture across the screen. Sizes read from the PNG header feed OffScreenPosition, which
 * yields the start point. AwardMotion then measures the way anew on each step and remembers the
 * previous direction, so Aim must come before Step.
 */
#include "game/portal/award_motion.h"

#include "engine/base/log.h"
#include "engine/io/json.h"
#include "engine/io/text_encoding.h"
#include "game/portal/pellora_utils.h"

#include <cmath>

namespace com::pellora::awards {
namespace {

/// Bytes 16 to 23 of a PNG file: the width and height of its header chunk.
constexpr size_t kSizeEnd = 24;
constexpr int32_t kMarginPixels = 10;

// The caller guarantees four bytes from `at`. Each byte is widened to unsigned before its shift,
// so a high top byte never shifts into a sign bit. Bytes 0, 0, 1, 64 give 256 + 64 = 320.
int32_t BigEndian(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<int32_t>((uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                              (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]});
}

// Half the size clears the edge because the position is the picture's centre. A size of 101 gives
// half 50, so -60 at anchor 0, 60 at anchor 1 and 0 between them.
float EdgeOffset(float anchor, int32_t size) {
  const int32_t half = size / 2;
  if (anchor <= 0) return static_cast<float>(-half - kMarginPixels);
  if (anchor >= 1) return static_cast<float>(half + kMarginPixels);
  return 0;
}

}  // namespace

NotificationData::NotificationData(uint32_t id, std::string title, std::string description,
                                   std::vector<uint8_t> bitmapData)
    : AwardData(id, std::move(title), std::move(description)) {
  SetBitmapData(std::move(bitmapData));
}

void NotificationData::SetBitmapData(std::vector<uint8_t> bytes) {
  _bitmapData = std::move(bytes);
  if (_bitmapData.size() < kSizeEnd) {
    _width = _height = 0;
    engine::Log::Warning("-> NotificationData::ExtractDimensionsFromBitmapData - {} bytes hold no picture size",
                         _bitmapData.size());
    return;
  }
  _width = BigEndian(_bitmapData, 16);
  _height = BigEndian(_bitmapData, 20);
  engine::Log::Info("-> NotificationData::ExtractDimensionsFromBitmapData - width: {}, height: {}", _width, _height);
}

std::optional<NotificationData> BuildNotificationData(std::string_view json) {
  engine::Log::Info("~~~~~~> PelloraAwards::BuildNotificationData() - json: {}", json);
  auto parsed = engine::Json::Parse(json);
  if (!parsed || !parsed->IsObject()) {
    engine::Log::Error("~~~~~~> PelloraAwards::BuildNotificationData() - fromJson is null!");
    return std::nullopt;
  }
  const AwardData award = PelloraUtils::BuildAwardDataFromJson(*parsed);
  std::vector<uint8_t> bytes;
  if (const engine::Json* picture = parsed->Find("bitmapString")) {
    auto decoded = engine::Base64Decode(picture->AsString());
    if (decoded) {
      bytes = std::move(*decoded);
    } else {
      engine::Log::Warning("~~~~~~> PelloraAwards::BuildNotificationData() - bitmapString is no base64: {}",
                           decoded.Error());
    }
  }
  return NotificationData(award.Id(), award.Title(), award.Description(), std::move(bytes));
}

engine::Vec3 OffScreenPosition(engine::Vec3 start, int32_t width, int32_t height, engine::Vec2 screenPixels) {
  return {start.x + EdgeOffset(start.x, width) / screenPixels.x, start.y + EdgeOffset(start.y, height) / screenPixels.y,
          0};
}

void AwardMotion::Aim(engine::Vec3 destination, engine::Vec3 position) {
  _destinationX = destination.x;
  _destinationY = destination.y;
  // Forgetting the previous trip's direction keeps it from being taken for a turn on the first
  // step of this one.
  _lastDirectionX = _lastDirectionY = 0;
  Measure(position);
}

void AwardMotion::Measure(engine::Vec3 position) {
  _distX = _destinationX - position.x;
  _distY = _destinationY - position.y;
  _distance = std::sqrt(_distX * _distX + _distY * _distY);
  if (_distance == 0) {
    // On the destination: no direction to take, and nothing left to travel.
    _directionX = _directionY = 0;
    _directionChanged = true;
  } else {
    _directionX = _distX / _distance;
    _directionY = _distY / _distance;
    // Only a turn from positive to zero or below counts. Going down from 0.5 to 0 in steps of 0.3,
    // the positions are 0.2 and -0.1; the turn to positive there is no arrival, so it moves back
    // to 0.2, and the next measurement sees the direction fall again and arrives.
    _directionChanged = (_directionX <= 0 && _lastDirectionX > 0) || (_directionY <= 0 && _lastDirectionY > 0);
  }
  _lastDirectionX = _directionX;
  _lastDirectionY = _directionY;
}

bool AwardMotion::Step(engine::Vec3& position, float speed, float deltaTime) {
  Measure(position);
  if (_directionChanged) {
    position.x = _destinationX;
    position.y = _destinationY;
    return true;
  }
  position.x += _directionX * speed * deltaTime;
  position.y += _directionY * speed * deltaTime;
  return false;
}

}  // namespace com::pellora::awards
