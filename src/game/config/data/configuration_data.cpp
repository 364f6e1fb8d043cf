/*
 * Turns the text of a configuration document into one ConfigurationData, or into an error. The
 * text is parsed to a node tree, checked for being cut short, and then each section under the root
 * is looked up by tag and handed to its reader, which fills one part of the data. Checks that span
 * sections come last, when all of them have been read. The first failure ends the work and the
 * partly filled data is dropped, so callers never see half a configuration.
 */
#include "game/config/data/configuration_data.h"

#include "game/config/data/section_reader.h"
#include "game/core/xml/xml_reader.h"

#include <functional>

namespace torvane {
namespace {

using config_detail::SectionReader;
using KVX::XML::XMLNode;
using SectionRead = std::function<void(const XMLNode&, ConfigurationData&, SectionReader&)>;

// Wraps a reader that knows only its own part in the common signature of the table. The member
// pointer picks the part out of whichever ConfigurationData is passed in, so the wrapper keeps no
// reference to a particular object.
template <class Part>
SectionRead Into(void (*read)(const XMLNode&, Part&, SectionReader&), Part ConfigurationData::*part) {
  return [read, part](const XMLNode& section, ConfigurationData& data, SectionReader& reader) {
    read(section, data.*part, reader);
  };
}

const std::map<std::string_view, SectionRead>& Sections() {
  using namespace config_detail;
  // Built once, on first use. The keys are views of string literals, which last as long as the
  // program; a key made from a temporary string would dangle. Several tags share a part, so their
  // readers must write different fields of it.
  static const std::map<std::string_view, SectionRead> sections = {
      {"general", Into(ReadGeneral, &ConfigurationData::general)},
      {"cars", Into(ReadCars, &ConfigurationData::garage)},
      {"cars_update", Into(ReadCarsUpdate, &ConfigurationData::garage)},
      {"shop", Into(ReadShop, &ConfigurationData::garage)},
      {"specials", Into(ReadSpecials, &ConfigurationData::garage)},
      {"boosts", Into(ReadBoosts, &ConfigurationData::garage)},
      {"save_me", Into(ReadSaveMe, &ConfigurationData::garage)},
      {"special_cars", Into(ReadSpecialCars, &ConfigurationData::rewards)},
      {"wheel", Into(ReadWheel, &ConfigurationData::rewards)},
      {"daily_bonus", Into(ReadDailyBonus, &ConfigurationData::rewards)},
      {"rank_bar", Into(ReadRankBar, &ConfigurationData::rewards)},
      {"level_bonuses", Into(ReadLevelBonuses, &ConfigurationData::rewards)},
      {"level_bonuses_alternative", Into(ReadLevelBonusesAlternative, &ConfigurationData::rewards)},
      {"social", Into(ReadSocial, &ConfigurationData::rewards)},
      {"advertising", Into(ReadAdvertising, &ConfigurationData::rewards)},
      {"interstitials", Into(ReadInterstitials, &ConfigurationData::rewards)},
      {"video_ads", Into(ReadVideoAds, &ConfigurationData::rewards)},
      {"android_video_ads", Into(ReadAndroidVideoAds, &ConfigurationData::rewards)},
      {"car_physics", Into(ReadCarPhysics, &ConfigurationData::road)},
      {"traffic", Into(ReadTraffic, &ConfigurationData::road)},
      {"power_ups", Into(ReadPowerUps, &ConfigurationData::road)},
      {"obstacles", Into(ReadObstacles, &ConfigurationData::road)},
      {"police_and_helicopter", Into(ReadPoliceAndHelicopter, &ConfigurationData::road)},
  };
  return sections;
}

// The unlocking indexes its list by special vehicle: a file that gives it shorter would send it past the end. Tier
// lists may be short: their readers fall back, tier by tier, for what a list leaves out.
void CheckCounts(const ConfigurationData& data, const XMLNode& root, SectionReader& reader) {
  // A document without the section passes, and so does a list longer than needed; only a short
  // list in a section that is present fails.
  if (root["special_cars"] && data.rewards.specialCarsPrices.size() < kSpecialVehicleCount) {
    reader.Fail("special_cars lists {} vehicles, not {}", data.rewards.specialCarsPrices.size(), kSpecialVehicleCount);
  }
}

}  // namespace

int DocumentVersion(const XMLNode& root) {
  int version = 0;
  const std::string text = root.GetAttributeAsString("version");
  // The parser's verdict decides, so whatever it leaves in `version` after a failure is not used.
  return KVX::XML::XMLUtils::TryParseInt(text, version) ? version : 0;
}

engine::Result<ConfigurationData> ParseConfiguration(const XMLNode& root) {
  ConfigurationData data;
  data.version = DocumentVersion(root);
  const auto& sections = Sections();
  for (const auto& section : root.children) {
    auto found = sections.find(section->tagName);
    // Unknown sections are skipped, so a document may carry sections that this table does not
    // list.
    if (found == sections.end()) continue;
    // A fresh reader for each section makes an error name the section it came from.
    SectionReader reader(section->tagName);
    found->second(*section, data, reader);
    if (reader.Failed()) return engine::Result<ConfigurationData>::Failure(reader.Error());
  }
  SectionReader counts("config");
  // Runs after the loop because sections may come in any order.
  CheckCounts(data, root, counts);
  if (counts.Failed()) return engine::Result<ConfigurationData>::Failure(counts.Error());
  return data;
}

bool DocumentIsWhole(std::string_view text, const XMLNode& root) {
  // The reader keeps whatever it built before the text ran out, so a cut file would read as a short one.
  const size_t end = text.find_last_not_of(" \t\r\n");
  // Text that is empty or only white space has no last character to test.
  if (end == std::string_view::npos) return false;
  const std::string_view body = text.substr(0, end + 1);
  const std::string closing = "</" + root.tagName + ">";
  // The "/>" ending counts only for a root without children. "<config/>" is whole, but
  // "<config><shop/>" also ends in "/>" and is a cut document: its root has a child and
  // "</config>" is absent.
  return body.ends_with(closing) || (root.children.empty() && body.ends_with("/>"));
}

engine::Result<ConfigurationData> ParseConfiguration(std::string_view text) {
  std::unique_ptr<XMLNode> document = KVX::XML::XMLReader().read(text);
  // The reader returns a node that wraps the document, and the root is its first child. `document`
  // owns the tree, so `root` is valid only inside this function.
  if (document->children.empty()) return engine::Result<ConfigurationData>::Failure("no root element");
  const XMLNode& root = *document->children.front();
  if (!DocumentIsWhole(text, root)) {
    return engine::Result<ConfigurationData>::Failure("the document ends before </" + root.tagName + ">");
  }
  return ParseConfiguration(root);
}

}  // namespace torvane
