#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// The shapes a tween's progress can follow, from 0 at the start to 1 at the end. Back and Elastic overshoot, Spring
/// overshoots and settles, Punch leaves and comes back to 0 (a bump of about 0.84 early on that dies out).
enum class Ease : unsigned char {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Spring,
  Punch,
};

/// The eased progress at `t` in [0, 1].
float EaseValue(Ease ease, float t);

/// By name as content and callers write them: "linear", "easeInQuad", "easeOutBack", "easeInOutSine", "spring",
/// "punch".
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
