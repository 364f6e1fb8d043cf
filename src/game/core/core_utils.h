#pragma once

#include "engine/base/random.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <string>
#include <vector>

namespace KVX::Core {

/// A pair of values.
template <class A, class B>
struct Tuple {
  Tuple() = default;
  Tuple(A first, B second) : First(std::move(first)), Second(std::move(second)) {}
  A First{};
  B Second{};
};

template <class A, class B>
struct KVXTuple {
  KVXTuple() = default;
  KVXTuple(A first, B second) : First(std::move(first)), Second(std::move(second)) {}
  A First{};
  B Second{};
};

class CoreUtils {
 public:
  /// When set, replaces the default base of GetFullPath.
  inline static std::string forcedDataPath;

  /// The application's data folder; the app sets it at start-up.
  static void SetApplicationDataPath(std::string path);
  /// base + "/" + the file name; the base is `forcedDataPath`, or "file://" and the data folder's parent.
  static std::string GetFullPath(const std::string& localFilename);
  /// The same, with "?nocache=" and the milliseconds since start when `noCache` is set.
  static std::string GetFullPath(const std::string& localFilename, bool noCache);
  /// As GetFullPath with `noCache`, but within the data folder itself, which the game owns, never beside it.
  static std::string GetDataFolderPath(const std::string& localFilename, bool noCache);

  /// Shuffles in place by sorting on random bytes drawn from `rng`.
  template <class T>
  static void Shuffle(std::span<T> array, engine::Random& rng) {
    std::vector<uint8_t> keys(array.size());
    rng.Bytes(keys);
    std::vector<size_t> order(array.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<T> shuffled;
    shuffled.reserve(array.size());
    for (size_t index : order) shuffled.push_back(std::move(array[index]));
    std::move(shuffled.begin(), shuffled.end(), array.begin());
  }
};

/// Times are in seconds, whatever the names say.
class StringUtils {
 public:
  /// "mm:ss:cc" or "mm:ss"; minutes are not wrapped at 60.
  static std::string MillisecondsToTime(float time, bool printCents);
  /// "hh:mm:ss" or "hh:mm".
  static std::string MillisecondsToHours(float time, bool printSeconds);
  /// Groups of three digits with `separator` between them: 1234567 with "." is "1.234.567".
  static std::string FormatGroupSeparator(int64_t number, const std::string& separator);
};

class SceneObjectExtensions {
 public:
  /// The first component of type T on the object or, failing that, on its ancestors.
  template <class T>
  static T* GetComponentInParents(const engine::Node* object) {
    return object ? object->GetInParent<T>() : nullptr;
  }
};

/// Kept for code that names it; it holds nothing.
class AS3Utils {};

}  // namespace KVX::Core

/// The game's own conversions and shuffles.
class TorvaneUtils {
 public:
  /// World units times this are the metres shown to the player.
  static constexpr float ToTorvaneMeters = 0.6666667f;
  static constexpr float ToRealMeters = 1.5f;

  /// Forward shuffle in place with the world's random generator.
  template <class T>
  static void Shuffle(std::vector<T>& list);
};

namespace torvane_detail {
engine::Random& PlatformRandom();
}

template <class T>
void TorvaneUtils::Shuffle(std::vector<T>& list) {
  if (list.size() < 2) return;
  engine::Random& random = torvane_detail::PlatformRandom();
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    const size_t j = static_cast<size_t>(random.Range(static_cast<int>(i), static_cast<int>(list.size())));
    std::swap(list[i], list[j]);
  }
}
