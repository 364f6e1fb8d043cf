/*
 * Turns XML attribute text into numbers, flags, strings and lists. All lookups go through
 * Attribute, which finds nothing once a fault is recorded, so later reads quietly return their
 * absent values and the first error message survives. An absent optional attribute is no fault,
 * but a number that is present and does not parse is one.
 */
#include "game/config/data/section_reader.h"

#include <cctype>

namespace torvane::config_detail {
namespace {

// Text of blanks alone gives an empty view; the early return also keeps npos out of the length
// sum. For " 1 " both positions are 1, so the length is 1.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// The pointer refers to the string inside the element, so it holds only while the element lives
// and its attributes stay unchanged.
const std::string* SectionReader::Attribute(const XMLNode& element, std::string_view name) const {
  if (Failed()) return nullptr;
  auto found = element.attributes.find(name);
  return found == element.attributes.end() ? nullptr : &found->second;
}

float SectionReader::Float(const XMLNode& element, std::string_view name, float absent) {
  const std::string* text = Attribute(element, name);
  if (!text) return absent;
  float value = 0;
  if (KVX::XML::XMLUtils::TryParseFloat(*text, value)) return value;
  Fail("\"{}\" of <{}> is not a number: '{}'", name, element.tagName, *text);
  return absent;
}

int SectionReader::Int(const XMLNode& element, std::string_view name, int absent) {
  const std::string* text = Attribute(element, name);
  if (!text) return absent;
  int value = 0;
  if (KVX::XML::XMLUtils::TryParseInt(*text, value)) return value;
  Fail("\"{}\" of <{}> is not a whole number: '{}'", name, element.tagName, *text);
  return absent;
}

// Only a missing attribute is reported here; malformed text is left to Int. Either way the result
// is 0, so callers must check Failed().
int SectionReader::RequiredInt(const XMLNode& element, std::string_view name) {
  if (!Failed() && !element.HasAttribute(name)) Fail("<{}> lacks \"{}\"", element.tagName, name);
  return Int(element, name);
}

bool SectionReader::Bool(const XMLNode& element, std::string_view name, bool absent) {
  const std::string* text = Attribute(element, name);
  if (!text) return absent;
  std::string lower = *text;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "true" || *text == "1";
}

bool SectionReader::ExactlyTrue(const XMLNode& element, std::string_view name) {
  const std::string* text = Attribute(element, name);
  return text && *text == "true";
}

std::string SectionReader::Text(const XMLNode& element, std::string_view name, std::string absent) {
  const std::string* text = Attribute(element, name);
  return text ? *text : absent;
}

// Empty pieces are kept: "1,,2" gives three pieces and an empty attribute gives one. The pieces
// are views into the element's text, so they must not outlive it.
std::vector<std::string_view> SectionReader::Pieces(const XMLNode& element, std::string_view name) {
  const std::string* text = Attribute(element, name);
  if (!text) {
    Fail("<{}> lacks the list \"{}\"", element.tagName, name);
    return {};
  }
  std::vector<std::string_view> pieces;
  std::string_view rest = *text;
  while (true) {
    const size_t comma = rest.find(',');
    pieces.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) return pieces;
    rest.remove_prefix(comma + 1);
  }
}

std::vector<float> SectionReader::FloatList(const XMLNode& element, std::string_view name) {
  std::vector<float> values;
  for (std::string_view piece : Pieces(element, name)) {
    float value = 0;
    if (!KVX::XML::XMLUtils::TryParseFloat(piece, value)) {
      Fail("\"{}\" of <{}> holds '{}', which is not a number", name, element.tagName, piece);
      // One bad piece discards the whole list, so a caller never gets a shortened one.
      return {};
    }
    values.push_back(value);
  }
  return values;
}

std::vector<bool> SectionReader::FlagList(const XMLNode& element, std::string_view name) {
  std::vector<bool> values;
  // "1, 0,1" gives true, false, true. Any other text, even "true", counts as false without a
  // fault.
  for (std::string_view piece : Pieces(element, name)) values.push_back(Trim(piece) == "1");
  return values;
}

std::vector<CurrencyType> SectionReader::CurrencyList(const XMLNode& element, std::string_view name) {
  std::vector<CurrencyType> values;
  for (std::string_view piece : Pieces(element, name)) {
    // Any text but "Coin" selects the second currency, and no fault is raised for an unknown word.
    values.push_back(Trim(piece) == "Coin" ? CurrencyType::FirstCurrency : CurrencyType::SecondCurrency);
  }
  return values;
}

}  // namespace torvane::config_detail
