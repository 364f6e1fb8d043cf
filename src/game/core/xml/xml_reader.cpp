/*
 * Scans XML text in one forward pass into a tree of XMLNode, then reads attributes and element
 * text as typed values. XMLReader::read jumps from '<' to '>', keeps the innermost open element as
 * its current node, and hands each opening tag to parseTag and parseAttributes. The typed getters
 * and the XMLUtils element parsers share the two TryParse methods, which leave their output alone
 * on failure; the callers then log a warning and fall back to a default, zero or NaN. Nodes copy
 * their strings, so the tree does not depend on the source text.
 */
#include "game/core/xml/xml_reader.h"

#include "engine/base/log.h"
#include "game/core/asserts.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace KVX::XML {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n";

// The result is a view into `text`, valid only as long as that text. Text made only of blanks
// gives an empty view.
std::string_view Trim(std::string_view text, std::string_view blanks = kWhiteSpace) {
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Gives one part more than there are commas, empty ones included: "1,,2" gives three parts and an
// empty text gives one empty part.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace

// ---- numbers ----

bool XMLUtils::TryParseFloat(std::string_view text, float& out) {
  // Dropping the separators needs a copy: "1,234.5" becomes "1234.5". `number` below is a view
  // into this string, which therefore has to stay alive and unchanged until the parse is done.
  std::string digits;
  for (char c : Trim(text)) {
    if (c != ',') digits += c;
  }
  std::string_view number = digits;
  // std::from_chars accepts a leading '-' but no '+', so the plus is removed here. A lone "+" is
  // left in place and fails in the parse.
  if (number.size() > 1 && number[0] == '+') number.remove_prefix(1);
  if (number.empty()) return false;
  float value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The parse must use up the whole text, so "12px" is refused rather than read as 12.
  if (error != std::errc() || end != number.data() + number.size()) return false;
  out = value;
  return true;
}

// Stricter than the float version: commas are not dropped, so "1,234" fails, as do "2.0" and
// numbers outside the range of int.
bool XMLUtils::TryParseInt(std::string_view text, int& out) {
  std::string_view number = Trim(text);
  if (number.size() > 1 && number[0] == '+') number.remove_prefix(1);
  if (number.empty()) return false;
  int value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return false;
  out = value;
  return true;
}

namespace {
// The configuration is written by the game itself; a value that is not a number keeps the default, and says so.
float FloatOr(std::string_view text, float fallback, std::string_view what) {
  float value = 0;
  if (XMLUtils::TryParseFloat(text, value)) return value;
  engine::Log::Warning("XMLNode: '{}' of {} is not a number", text, what);
  return fallback;
}
}  // namespace

// ---- nodes ----

const XMLNode* XMLNode::operator[](std::string_view childName) const {
  for (const auto& child : children) {
    if (child->tagName == childName) return child.get();
  }
  return nullptr;
}

// The map's std::less<> lets find take a string_view without building a std::string for the
// lookup.
bool XMLNode::HasAttribute(std::string_view name) const { return attributes.find(name) != attributes.end(); }

std::string XMLNode::GetAttributeAsString(std::string_view name, std::string defaultValue) const {
  auto found = attributes.find(name);
  return found == attributes.end() ? defaultValue : found->second;
}

float XMLNode::GetAttributeAsFloat(std::string_view name) const {
  // NaN stands for both an absent and an unreadable attribute. It compares unequal even to itself,
  // so callers have to test it with std::isnan.
  return GetAttributeAsFloat(name, std::numeric_limits<float>::quiet_NaN());
}

float XMLNode::GetAttributeAsFloat(std::string_view name, float defaultValue) const {
  auto found = attributes.find(name);
  if (found == attributes.end()) return defaultValue;
  return FloatOr(found->second, defaultValue, name);
}

int XMLNode::GetAttributeAsInt(std::string_view name, int defaultValue) const {
  auto found = attributes.find(name);
  if (found == attributes.end()) return defaultValue;
  int value = 0;
  if (XMLUtils::TryParseInt(found->second, value)) return value;
  engine::Log::Warning("XMLNode: '{}' of {} is not a whole number", found->second, name);
  return defaultValue;
}

bool XMLNode::GetAttributeAsBool(std::string_view name, bool defaultValue) const {
  auto found = attributes.find(name);
  if (found == attributes.end()) return defaultValue;
  std::string lower = found->second;
  // std::tolower is undefined for negative values other than EOF, which a plain char can hold for
  // non-ASCII bytes; hence the cast to unsigned char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The default covers only an absent attribute: "yes" reads as false even when the default is
  // true.
  return lower == "true" || found->second == "1";
}

KVX::Math::KVXVector3 XMLNode::GetAttributeAsVector3(std::string_view name, KVX::Math::KVXVector3 defaultValue) const {
  auto found = attributes.find(name);
  if (found == attributes.end()) return defaultValue;
  return KVX::Math::KVXVector3::Parse(found->second);
}

// ---- the scanner ----

std::unique_ptr<XMLNode> XMLReader::read(std::string_view xml) const {
  auto root = std::make_unique<XMLNode>();
  root->tagName = "NONE";
  XMLNode* current = root.get();
  size_t position = 0;
  size_t lastMarkupEnd = 0;  // just past the '>' of the last tag, where an element's text begins

  // Handles a closing or opening tag whose text lies between `open` ('<') and `close` ('>').
  const auto handleTag = [&](size_t open, size_t close) {
    std::string_view tag = xml.substr(open + 1, close - open - 1);
    if (!tag.empty() && tag[0] == SLASH) {
      // In "<a>5</a>" the opening tag ends at index 2, so lastMarkupEnd is 3 and the closing '<'
      // is at 4, which gives "5". An element with children keeps no text, since only the part
      // after its last child would be at hand.
      if (current->children.empty()) current->innerText = std::string(xml.substr(lastMarkupEnd, open - lastMarkupEnd));
      // The closing name is not compared with the open element; any closing tag goes up one level.
      // The root has no parent, so surplus closing tags leave `current` there.
      if (current->parentNode) current = current->parentNode;
      return;
    }
    const bool selfClosing = !tag.empty() && tag.back() == SLASH;
    // The slash has to go before parseTag, or "<br/>" would yield an element named "br/".
    if (selfClosing) tag.remove_suffix(1);
    std::unique_ptr<XMLNode> element = parseTag(tag);
    element->parentNode = current;
    // The node lives on the heap under its unique_ptr, so this raw pointer and the children's
    // parentNode stay valid when the vector grows.
    XMLNode* added = current->children.emplace_back(std::move(element)).get();
    if (!selfClosing) current = added;
  };

  while (true) {
    const size_t open = xml.find(TAG_START, position);
    // Each break in this loop ends the scan with the tree built so far. Elements still open then
    // keep their children but have no innerText, as that is set by the closing tag.
    if (open == std::string_view::npos) break;
    const size_t close = xml.find(TAG_END, open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view tag = xml.substr(open + 1, close - open - 1);
    // An empty tag "<>" has no first character to index, so a null character takes its place and
    // it falls through to handleTag.
    const char first = tag.empty() ? '\0' : tag[0];

    if (first == '?') {
      position = close;
      lastMarkupEnd = close + 1;
      continue;
    }
    if (first == '!') {
      constexpr std::string_view kCdata = "![CDATA[";
      // CDATA is tested before comments because both start with '!'. Its end is searched for anew,
      // as the '>' found above may be part of the section's contents.
      if (xml.substr(open + 1, kCdata.size()) == kCdata) {
        const size_t start = open + 1 + kCdata.size();
        const size_t end = xml.find("]]>", open + 1);
        if (end == std::string_view::npos) break;
        // Appended rather than assigned, so several sections in one element join in document
        // order.
        current->cdata += xml.substr(start, end - start);
        // The tag that follows the section directly: its '<' is the character after "]]>".
        const size_t nextOpen = end + 3;
        const size_t nextClose = xml.find(TAG_END, nextOpen + 1);
        if (nextOpen >= xml.size() || nextClose == std::string_view::npos) break;
        handleTag(nextOpen, nextClose);
        position = nextClose;
        lastMarkupEnd = nextClose + 1;
        continue;
      }
      const size_t commentEnd = xml.find("-->", open + 1);
      if (commentEnd == std::string_view::npos) break;
      // lastMarkupEnd stays where it was, so a comment inside an element's text remains part of
      // its raw innerText.
      position = commentEnd;
      continue;
    }
    handleTag(open, close);
    position = close;
    lastMarkupEnd = close + 1;
  }
  return root;
}

std::unique_ptr<XMLNode> XMLReader::parseTag(std::string_view xmlTag) const {
  auto node = std::make_unique<XMLNode>();
  const size_t space = xmlTag.find(SPACE);
  node->tagName = std::string(Trim(xmlTag.substr(0, space), "\r\n "));
  // The leading space is passed along on purpose, as parseAttributes finds where a name starts by
  // the space before it. From `car id="7"` the name is "car" and the attribute text is ` id="7"`.
  if (space != std::string_view::npos) parseAttributes(xmlTag.substr(space), *node);
  return node;
}

XMLNode& XMLReader::parseAttributes(std::string_view attributeText, XMLNode& node) const {
  size_t position = 0;
  while (true) {
    const size_t equals = attributeText.find(BEGIN_QUOTE, position);
    if (equals == std::string_view::npos) break;
    // Searches back from `="` to the nearest space; the name lies between them. In ` id="7"`
    // equals is 3 and space is 0, so the name is "id", and the value runs from 5 up to the quote
    // at 6.
    const size_t space = attributeText.rfind(SPACE, equals);
    if (space == std::string_view::npos) break;
    const size_t valueStart = equals + BEGIN_QUOTE.size();
    const size_t valueEnd = attributeText.find(QUOTE, valueStart);
    if (valueEnd == std::string_view::npos) break;
    // When a name is repeated in one tag, the last value wins.
    node.attributes.insert_or_assign(std::string(attributeText.substr(space + 1, equals - space - 1)),
                                     std::string(attributeText.substr(valueStart, valueEnd - valueStart)));
    // Going on from the closing quote keeps the value's own text out of the search for the next
    // attribute, so values may contain spaces.
    position = valueEnd;
  }
  return node;
}

void XMLReader::printXML(const XMLNode& node, int indent) const {
  // A negative indent cast to size_t would ask for an enormous string, hence the clamp to 0.
  std::string line(static_cast<size_t>(std::max(indent, 0)), '-');
  line += node.tagName;
  for (const auto& [name, value] : node.attributes) line += "[" + name + ": " + value + "] ";
  engine::Log::Info("{}", line);
  for (const auto& child : node.children) printXML(*child, indent + 1);
}

// ---- element text ----

int XMLUtils::ParseInt(const XMLNode* element) {
  KVX::Core::Asserts::Assert(element != nullptr, "ParseInt of a missing element");
  int value = 0;
  // The null test is repeated because the assertion acts only in debug builds. On failure
  // TryParseInt does not write to `value`, so the result is 0.
  if (element && !TryParseInt(element->innerText, value)) {
    engine::Log::Warning("XMLUtils: '{}' in <{}> is not a whole number", element->innerText, element->tagName);
  }
  return value;
}

float XMLUtils::ParseFloat(const XMLNode* element) {
  KVX::Core::Asserts::Assert(element != nullptr, "ParseFloat of a missing element");
  if (!element) return std::numeric_limits<float>::quiet_NaN();
  return FloatOr(element->innerText, std::numeric_limits<float>::quiet_NaN(), element->tagName);
}

KVX::Math::KVXVector3 XMLUtils::ParseVector3(const XMLNode* element) {
  KVX::Core::Asserts::Assert(element != nullptr, "ParseVector3 of a missing element");
  if (!element) return KVX::Math::KVXVector3::zero;
  // The split has to come before the number parsing: TryParseFloat ignores commas and would read
  // "1,2,3" as 123.
  const auto parts = SplitAtCommas(element->innerText);
  KVX::Core::Asserts::Assert(parts.size() >= 3, "ParseVector3 needs three numbers");
  float xyz[3] = {0, 0, 0};
  // Missing or unreadable parts stay 0, and parts after the third are ignored.
  for (size_t i = 0; i < 3 && i < parts.size(); ++i) xyz[i] = FloatOr(parts[i], 0, element->tagName);
  return {xyz[0], xyz[1], xyz[2]};
}

std::vector<float> XMLUtils::ParseFloatArray(const XMLNode* element) {
  KVX::Core::Asserts::Assert(element != nullptr, "ParseFloatArray of a missing element");
  std::vector<float> values;
  if (!element) return values;
  for (std::string_view part : SplitAtCommas(element->innerText)) {
    // An unreadable part becomes NaN instead of being skipped, so later values keep their index:
    // "1,x,3" gives 1, NaN, 3. Empty text gives a single NaN, not an empty array.
    values.push_back(FloatOr(part, std::numeric_limits<float>::quiet_NaN(), element->tagName));
  }
  return values;
}

}  // namespace KVX::XML
