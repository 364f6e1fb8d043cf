#pragma once

#include "engine/animation/curve.h"
#include "engine/assets/asset.h"
#include "engine/base/name.h"
#include "engine/base/result.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a clip track drives: the local transform of an object, or a described field of one of its components.
enum class ClipProperty : uint8_t { Position, Rotation, Scale, Field };

/// Up to four curves that drive one property of one object below the animated one. Channels are x, y, z for
/// vectors and Euler angles, r, g, b, a for colours, and the first alone for a float or bool. Channels without a
/// curve keep the value they have.
struct ClipTrack {
  /// The object, as a child path from the animated object ("Panel/Title"); "" is the animated object itself.
  std::string path;
  ClipProperty property = ClipProperty::Position;
  /// For fields: the component type's registered name and the field's described name.
  std::string component;
  std::string field;
  std::array<Curve, 4> channels;
  uint8_t mask = 0;  // bit i: channel i is animated
};

/// A message sent to the animated object when playback passes `time`, with an optional argument.
struct ClipEvent {
  enum class ArgKind : uint8_t { None, Int, Float, String };
  float time = 0;
  Name message;
  ArgKind argKind = ArgKind::None;
  int intArg = 0;
  float floatArg = 0;
  std::string stringArg;
};

/// A named clip of keyframe curves and events, loaded from content/clips (format in docs/content.md) or built in
/// code. Shared and immutable while played: each Animation keeps its own playback state.
class AnimationClip final : public Asset {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::string name, float length = 0, WrapMode wrap = WrapMode::Clamp);

  /// Parses a clip file; errors name `fileName` and the line. The name defaults to the file's stem.
  static Result<std::shared_ptr<AnimationClip>> Parse(std::string_view text, const std::string& fileName);

  const std::string& GetName() const { return name_; }
  /// Seconds; 0 when not set becomes the last key time of any curve.
  float Length() const { return length_; }
  WrapMode Wrap() const { return wrap_; }
  const std::vector<ClipTrack>& Tracks() const { return tracks_; }
  /// In time order.
  const std::vector<ClipEvent>& Events() const { return events_; }

  /// Adds one channel. `property` is "position.x", "rotation.z", "scale.y", or with a component type a field name,
  /// followed by ".x"/".y"/".z" for a Vec3 field or ".r"/".g"/".b"/".a" for a colour. The component type and field
  /// are checked against the type registry.
  Status AddCurve(std::string_view path, std::string_view property, Curve curve, std::string_view component = {});
  void AddEvent(ClipEvent event);
  void SetLength(float seconds) { length_ = seconds; }
  void SetWrap(WrapMode wrap) { wrap_ = wrap; }

 private:
  ClipTrack& TrackFor(std::string_view path, ClipProperty property, std::string_view component, std::string_view field);
  void FitLength();

  std::string name_;
  float length_ = 0;
  bool lengthSet_ = false;
  WrapMode wrap_ = WrapMode::Clamp;
  std::vector<ClipTrack> tracks_;
  std::vector<ClipEvent> events_;
};

}  // namespace engine
