#pragma once

#include "game/core/math/kvx_vector3.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace KVX::XML {

/// One element of a document read by XMLReader: its name, attributes, child elements and raw text. Children are
/// owned by their parent.
class XMLNode {
 public:
  XMLNode() = default;

  std::string tagName;
  XMLNode* parentNode = nullptr;
  std::vector<std::unique_ptr<XMLNode>> children;
  std::map<std::string, std::string, std::less<>> attributes;
  /// The raw text of an element that has no child elements.
  std::string innerText;
  /// The contents of the CDATA sections met directly inside the element.
  std::string cdata;

  /// The first child with that tag, or null.
  const XMLNode* operator[](std::string_view childName) const;

  bool HasAttribute(std::string_view name) const;
  std::string GetAttributeAsString(std::string_view name, std::string defaultValue = {}) const;
  /// Invariant format; ',' is a thousands separator and ignored. Absent: the default (NaN unless given).
  float GetAttributeAsFloat(std::string_view name) const;
  float GetAttributeAsFloat(std::string_view name, float defaultValue) const;
  int GetAttributeAsInt(std::string_view name, int defaultValue = 0) const;
  /// "true" in any case, or "1".
  bool GetAttributeAsBool(std::string_view name, bool defaultValue = false) const;
  /// "x,y,z"; missing parts are 0.
  KVX::Math::KVXVector3 GetAttributeAsVector3(std::string_view name,
                                              KVX::Math::KVXVector3 defaultValue = KVX::Math::KVXVector3::zero) const;
};

/// The framework's scanner for the game's own data files (configuration, translations, vehicle definitions). It
/// knows elements, double-quoted attributes, self-closing tags, comments, CDATA sections and declarations; no
/// entities, single quotes or namespaces. It never reports malformed input: it stops and returns what it built.
class XMLReader {
 public:
  static constexpr char TAG_START = '<';
  static constexpr char TAG_END = '>';
  static constexpr char SPACE = ' ';
  static constexpr char QUOTE = '"';
  static constexpr char SLASH = '/';
  static constexpr std::string_view BEGIN_QUOTE = "=\"";

  XMLReader() = default;

  /// A synthetic root (tag "NONE") whose children are the document's top-level elements.
  std::unique_ptr<XMLNode> read(std::string_view xml) const;
  /// An element from the text between '<' and '>'.
  std::unique_ptr<XMLNode> parseTag(std::string_view xmlTag) const;
  XMLNode& parseAttributes(std::string_view attributeText, XMLNode& node) const;
  /// A debug dump to the log, one line per element.
  void printXML(const XMLNode& node, int indent) const;
};

/// Reads an element's text as numbers. A missing element asserts in debug builds.
class XMLUtils {
 public:
  static int ParseInt(const XMLNode* element);
  static float ParseFloat(const XMLNode* element);
  static KVX::Math::KVXVector3 ParseVector3(const XMLNode* element);
  static std::vector<float> ParseFloatArray(const XMLNode* element);

  /// The invariant float format of the reader: sign, digits, '.', exponent, blanks around; ',' ignored.
  static bool TryParseFloat(std::string_view text, float& out);
  static bool TryParseInt(std::string_view text, int& out);
};

}  // namespace KVX::XML
