#pragma once

namespace KVX::Math {

/// The classic easing curves over (t = elapsed, b = start, c = total change, d = duration), in In, Out, InOut and
/// OutIn forms.
class KVXEasing {
 public:
  using EaseFunction = float (*)(float t, float b, float c, float d);

  static float EaseNone(float t, float b, float c, float d);
#define KVX_EASING_FAMILY(Family)                                     \
  static float EaseIn##Family(float t, float b, float c, float d);    \
  static float EaseOut##Family(float t, float b, float c, float d);   \
  static float EaseInOut##Family(float t, float b, float c, float d); \
  static float EaseOutIn##Family(float t, float b, float c, float d);
  KVX_EASING_FAMILY(Quad)
  KVX_EASING_FAMILY(Cubic)
  KVX_EASING_FAMILY(Quart)
  KVX_EASING_FAMILY(Quint)
  KVX_EASING_FAMILY(Sine)
  KVX_EASING_FAMILY(Expo)
  KVX_EASING_FAMILY(Circ)
  KVX_EASING_FAMILY(Elastic)
  KVX_EASING_FAMILY(Back)
  KVX_EASING_FAMILY(Bounce)
#undef KVX_EASING_FAMILY
};

}  // namespace KVX::Math
