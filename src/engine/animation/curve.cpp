/*
 * Evaluates keyframe curves and reads them from attribute text or XML elements. The constructor
 * and AddKey keep the keys sorted by time, which the binary searches rely on. Evaluate folds a
 * time outside the keys back into their span with WrapTime, and EvaluateInside then interpolates
 * between two neighbours. Both readers gather all keys and check their order before they fill in
 * smooth tangents, since a smooth tangent needs the key after it as well as the one before.
 */
#include "engine/animation/curve.h"

#include "engine/base/log.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Keys at the same time have no slope to speak of and give 0 instead of a division by zero.
float Slope(const Keyframe& a, const Keyframe& b) {
  const float span = b.time - a.time;
  return span > 0 ? (b.value - a.value) / span : 0;
}

// The mean slope toward the neighbours of key `index`, or the one slope at an end.
float SmoothSlope(std::span<const Keyframe> keys, size_t index) {
  const bool hasPrevious = index > 0;
  const bool hasNext = index + 1 < keys.size();
  // The mean ignores how far away each neighbour is: keys (0, 0), (1, 2), (3, 2) give the middle
  // one (2 + 0) / 2 = 1.
  if (hasPrevious && hasNext) return 0.5f * (Slope(keys[index - 1], keys[index]) + Slope(keys[index], keys[index + 1]));
  if (hasPrevious) return Slope(keys[index - 1], keys[index]);
  if (hasNext) return Slope(keys[index], keys[index + 1]);
  return 0;
}

int CountWords(std::string_view text) {
  int count = 0;
  bool inWord = false;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!blank && !inWord) ++count;
    inWord = !blank;
  }
  return count;
}

}  // namespace

// With length 2, Loop maps 5 to 1 and -0.5 to 1.5, while PingPong maps 3 to 4 - 3 = 1. Loop turns
// exactly 2 into 0, but PingPong and Clamp leave it at 2. An empty or negative length gives 0,
// which also keeps fmod from a zero divisor.
float WrapTime(float time, float length, WrapMode mode) {
  if (length <= 0) return 0;
  switch (mode) {
    case WrapMode::Loop: {
      // fmod keeps the sign of `time`, so a negative remainder is shifted up by one length.
      const float wrapped = std::fmod(time, length);
      return wrapped < 0 ? wrapped + length : wrapped;
    }
    case WrapMode::PingPong: {
      float wrapped = std::fmod(time, 2 * length);
      if (wrapped < 0) wrapped += 2 * length;
      return wrapped <= length ? wrapped : 2 * length - wrapped;
    }
    case WrapMode::Clamp:
    case WrapMode::Once: break;
  }
  return std::clamp(time, 0.0f, length);
}

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The sort is stable, so keys with equal times keep the order they were given in.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float value) { return Curve({{0, value, 0, 0}}); }

int Curve::AddKey(const Keyframe& key) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float time) { return k.time < time; });
  // Only an exactly equal time replaces a key; one that differs by a rounding error becomes a
  // second key beside it.
  if (at != keys_.end() && at->time == key.time) {
    *at = key;
  } else {
    at = keys_.insert(at, key);
  }
  return static_cast<int>(at - keys_.begin());
}

int Curve::AddKey(float time, float value) {
  // The key goes in with flat tangents first, because its neighbours are known only once it has
  // its place.
  const int index = AddKey(Keyframe{time, value, 0, 0});
  const float slope = SmoothSlope(keys_, static_cast<size_t>(index));
  keys_[index].inTangent = slope;
  keys_[index].outTangent = slope;
  return index;
}

void Curve::SmoothTangents() {
  std::vector<float> slopes(keys_.size());
  for (size_t i = 0; i < keys_.size(); ++i) slopes[i] = SmoothSlope(keys_, i);
  for (size_t i = 0; i < keys_.size(); ++i) keys_[i].inTangent = keys_[i].outTangent = slopes[i];
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1) return keys_.front().value;
  const float start = keys_.front().time;
  const float span = keys_.back().time - start;
  // Both tests are strict, so a time exactly on the last key is not wrapped. With looping keys
  // from 0 to 2, time 2 gives the last key's value, while time 4 wraps to 0 and gives the first
  // key's.
  if (time < start) {
    time = start + WrapTime(time - start, span, preWrap);
  } else if (time > keys_.back().time) {
    time = start + WrapTime(time - start, span, postWrap);
  }
  return EvaluateInside(time);
}

float Curve::EvaluateInside(float time) const {
  // After these two returns the time lies strictly between the end keys, so the search below finds
  // a key that has another one before it.
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key after `time`; keys are few, but clips sample every frame, so search rather than walk.
  const auto next =
      std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  // This must come before the Hermite sum, which an infinite tangent would turn into infinity or
  // NaN. Either side of the segment being infinite is enough to make it a step.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per second, so they are scaled by `span` to fit the 0 to 1 range of `s`.
  // Between flat keys (0, 0) and (2, 4), time 1 gives s = 0.5, h01 = 0.5 and the value 2.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

// ---- reading ----

Result<Curve> ParseCurveText(std::string_view text) {
  std::vector<Keyframe> keys;
  std::vector<bool> smooth;
  for (std::string_view item : SplitList(text)) {
    Keyframe key;
    float numbers[4];
    const int count = CountWords(item);
    // The word count picks the form: "0 1" gets smooth tangents later, "0 1 0 0" keeps its flat
    // ones. Three words, or any other count, is an error.
    if (count == 4 && ParseFloats(item, numbers, 4)) {
      key = {numbers[0], numbers[1], numbers[2], numbers[3]};
      smooth.push_back(false);
    } else if (count == 2 && ParseFloats(item, numbers, 2)) {
      key = {numbers[0], numbers[1], 0, 0};
      smooth.push_back(true);
    } else {
      return Result<Curve>::Failure(fmt::format("a key is \"time value\" or \"time value in out\", not \"{}\"", item));
    }
    keys.push_back(key);
  }
  for (size_t i = 1; i < keys.size(); ++i) {
    // Equal times fail too, so the sort in Curve's constructor changes nothing and each segment
    // has a positive span.
    if (keys[i].time <= keys[i - 1].time) {
      return Result<Curve>::Failure(fmt::format("key times must grow: {} follows {}", keys[i].time, keys[i - 1].time));
    }
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    if (smooth[i]) keys[i].inTangent = keys[i].outTangent = SmoothSlope(keys, i);
  }
  return Curve(std::move(keys));
}

Result<Curve> ParseCurveElement(const XmlElement& element) {
  std::vector<Keyframe> keys;
  std::vector<bool> smooth;
  std::string error;
  element.ForEachChild([&](const XmlElement& child) {
    // The callback cannot end the walk, so after the first error it skips the remaining children
    // and that error is the one reported.
    if (!error.empty()) return;
    if (child.Tag() != "key") {
      error = fmt::format("line {}: a curve holds <key> elements, not <{}>", child.Line(), child.Tag());
      return;
    }
    Keyframe key;
    auto time = child.Attribute("time");
    auto value = child.Attribute("value");
    if (!time || !value || !ParseNumber(*time, key.time) || !ParseNumber(*value, key.value)) {
      error = fmt::format("line {}: a key needs a numeric time and value", child.Line());
      return;
    }
    auto in = child.Attribute("in");
    auto out = child.Attribute("out");
    if ((in && !ParseNumber(*in, key.inTangent)) || (out && !ParseNumber(*out, key.outTangent))) {
      error = fmt::format("line {}: a tangent must be a number", child.Line());
      return;
    }
    // One given tangent serves both sides.
    if (in && !out) key.outTangent = key.inTangent;
    if (out && !in) key.inTangent = key.outTangent;
    // `smooth` runs parallel to `keys`, so both are pushed together. A key with even one tangent
    // given is not smoothed.
    smooth.push_back(!in && !out);
    keys.push_back(key);
  });
  if (!error.empty()) return Result<Curve>::Failure(error);
  for (size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].time <= keys[i - 1].time) {
      return Result<Curve>::Failure(fmt::format("line {}: key times must grow", element.Line()));
    }
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    if (smooth[i]) keys[i].inTangent = keys[i].outTangent = SmoothSlope(keys, i);
  }
  Curve curve(std::move(keys));
  // The pointers refer to the local curve, so the modes are written before it is returned. A
  // missing attribute leaves Clamp.
  for (auto [attribute, mode] : {std::pair{"preWrap", &curve.preWrap}, std::pair{"postWrap", &curve.postWrap}}) {
    if (auto text = element.Attribute(attribute)) {
      auto parsed = ParseEnum<WrapMode>(*text);
      if (!parsed)
        return Result<Curve>::Failure(fmt::format("line {}: unknown wrap mode \"{}\"", element.Line(), *text));
      *mode = *parsed;
    }
  }
  return curve;
}

// `out` is assigned only on success; after an error it keeps the value it had.
bool FieldCodec<Curve>::ParseText(std::string_view text, Curve& out, LoadContext& context) {
  auto parsed = ParseCurveText(text);
  if (!parsed) {
    context.Error(parsed.Error());
    return false;
  }
  out = std::move(parsed.Value());
  return true;
}

bool FieldCodec<Curve>::ParseElement(const XmlElement& element, Curve& out, LoadContext& context) {
  auto parsed = ParseCurveElement(element);
  if (!parsed) {
    context.Error(element, parsed.Error());
    return false;
  }
  out = std::move(parsed.Value());
  return true;
}

}  // namespace engine
