#pragma once

#include "engine/base/enum_names.h"
#include "game/config/data/configuration_data.h"
#include "game/core/xml/xml_reader.h"

#include <fmt/format.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvane::config_detail {

using KVX::XML::XMLNode;

/// Reads typed attribute values under the configuration's conventions and keeps the first fault met. Once it has
/// failed, every value reads as its absent form and the read is thrown away by the caller.
class SectionReader {
 public:
  explicit SectionReader(std::string_view section) : section_(section) {}

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

  template <class... A>
  void Fail(fmt::format_string<A...> format, A&&... args) {
    if (error_.empty()) error_ = fmt::format("<{}>: {}", section_, fmt::format(format, std::forward<A>(args)...));
  }

  /// Not-a-number when absent.
  float Float(const XMLNode& element, std::string_view name) { return Float(element, name, kAbsentFloat); }
  float Float(const XMLNode& element, std::string_view name, float absent);
  /// 0 unless another value is given for an absent attribute.
  int Int(const XMLNode& element, std::string_view name, int absent = 0);
  int RequiredInt(const XMLNode& element, std::string_view name);
  /// "true" in any case, or "1".
  bool Bool(const XMLNode& element, std::string_view name, bool absent = false);
  /// True only for the exact text "true".
  bool ExactlyTrue(const XMLNode& element, std::string_view name);
  std::string Text(const XMLNode& element, std::string_view name, std::string absent = {});

  /// Every listed name, as float or int, read as absent values are.
  template <class V>
  NamedValues<V> Named(const XMLNode& element, std::initializer_list<std::string_view> names) {
    NamedValues<V> values;
    for (std::string_view name : names) {
      if constexpr (std::is_same_v<V, float>) {
        values.emplace(name, Float(element, name));
      } else {
        values.emplace(name, Int(element, name));
      }
    }
    return values;
  }

  // Lists are required; their pieces are split at every ','.
  std::vector<float> FloatList(const XMLNode& element, std::string_view name);
  std::vector<bool> FlagList(const XMLNode& element, std::string_view name);
  std::vector<CurrencyType> CurrencyList(const XMLNode& element, std::string_view name);

  /// The member whose name equals the text exactly.
  template <engine::NamedEnum E>
  std::optional<E> Enum(std::string_view text, std::string_view what) {
    std::optional<E> value = engine::ParseEnum<E>(text);
    if (!value) Fail("'{}' is not a {}", text, what);
    return value;
  }

 private:
  const std::string* Attribute(const XMLNode& element, std::string_view name) const;
  std::vector<std::string_view> Pieces(const XMLNode& element, std::string_view name);

  std::string section_;
  std::string error_;
};

// The readers of each group of sections; they fill `data` and report faults to `reader`.
void ReadGeneral(const XMLNode& section, GeneralSettings& data, SectionReader& reader);
void ReadCars(const XMLNode& section, GarageSettings& data, SectionReader& reader);
void ReadCarsUpdate(const XMLNode& section, GarageSettings& data, SectionReader& reader);
void ReadShop(const XMLNode& section, GarageSettings& data, SectionReader& reader);
void ReadSpecials(const XMLNode& section, GarageSettings& data, SectionReader& reader);
void ReadBoosts(const XMLNode& section, GarageSettings& data, SectionReader& reader);
void ReadSaveMe(const XMLNode& section, GarageSettings& data, SectionReader& reader);
void ReadSpecialCars(const XMLNode& section, RewardSettings& data, SectionReader& reader);
void ReadWheel(const XMLNode& section, RewardSettings& data, SectionReader& reader);
void ReadDailyBonus(const XMLNode& section, RewardSettings& data, SectionReader& reader);
void ReadRankBar(const XMLNode& section, RewardSettings& data, SectionReader& reader);
void ReadLevelBonuses(const XMLNode& section, RewardSettings& data, SectionReader& reader);
void ReadLevelBonusesAlternative(const XMLNode& section, RewardSettings& data, SectionReader& reader);
void ReadSocial(const XMLNode& section, RewardSettings& data, SectionReader& reader);
void ReadAdvertising(const XMLNode& section, RewardSettings& data, SectionReader& reader);
void ReadInterstitials(const XMLNode& section, RewardSettings& data, SectionReader& reader);
void ReadVideoAds(const XMLNode& section, RewardSettings& data, SectionReader& reader);
void ReadAndroidVideoAds(const XMLNode& section, RewardSettings& data, SectionReader& reader);
void ReadCarPhysics(const XMLNode& section, RoadSettings& data, SectionReader& reader);
void ReadTraffic(const XMLNode& section, RoadSettings& data, SectionReader& reader);
void ReadPowerUps(const XMLNode& section, RoadSettings& data, SectionReader& reader);
void ReadObstacles(const XMLNode& section, RoadSettings& data, SectionReader& reader);
void ReadPoliceAndHelicopter(const XMLNode& section, RoadSettings& data, SectionReader& reader);

}  // namespace torvane::config_detail
