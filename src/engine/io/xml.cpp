/*
 * Reads XML with pugixml and hands out elements that can tell which line they came from. Parse
 * normalises the text, records where each line starts, builds the tree and then joins split texts
 * in it; Load reads a file and passes its text to Parse. An element pairs a raw node pointer with
 * its document, and walking from one to the next skips nodes that are not elements. An element
 * without a node answers with empty values, so lookups can be chained without a check after each.
 */
#include "engine/io/xml.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

// Held behind a pointer, so that moving an XmlDocument leaves the pugixml tree, and the node
// pointers into it, where they are.
struct XmlDocument::Impl {
  pugi::xml_document document;
  // Offsets at which each line starts, in the text as parsed; the first line starts at 0.
  std::vector<std::ptrdiff_t> lineStarts{0};
};

namespace {

pugi::xml_node NodeOf(void* node) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node)); }

// Line ends become "\n" before parsing, so that offsets, and the lines counted from them, match the text as written
// whatever its line ends. A leading byte-order mark goes too.
std::string NormaliseLineEnds(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      // A "\r\n" pair counts as one line end: "a\r\nb\rc" becomes "a\nb\nc".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Text split by comments or CDATA sections is joined into its first piece, so that an element's text is one view.
void JoinTexts(pugi::xml_node node) {
  // The first text node takes in all later ones, also those beyond a child element: text "a", an
  // element and text "c" leave "ac" in the first.
  pugi::xml_node first;
  std::string joined;
  bool split = false;
  for (pugi::xml_node child = node.first_child(); child;) {
    // Taken before the child may be removed, since a removed node no longer leads to its sibling.
    pugi::xml_node next = child.next_sibling();
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      if (!first) {
        first = child;
        joined = child.value();
      } else {
        joined += child.value();
        node.remove_child(child);
        split = true;
      }
    } else if (child.type() == pugi::node_element) {
      JoinTexts(child);
    }
    child = next;
  }
  if (split) first.set_value(joined.c_str());
}

}  // namespace

// ---- XmlElement ----

std::string_view XmlElement::Tag() const { return node_ ? NodeOf(node_).name() : std::string_view(); }

std::optional<std::string_view> XmlElement::Attribute(std::string_view name) const {
  if (!node_) return std::nullopt;
  // An attribute that is present but empty gives an empty view, not nullopt. Of two with the same
  // name the first wins.
  for (pugi::xml_attribute a = NodeOf(node_).first_attribute(); a; a = a.next_attribute()) {
    if (name == a.name()) return std::string_view(a.value());
  }
  return std::nullopt;
}

std::string_view XmlElement::Text() const {
  if (!node_) return {};
  // The first text node is enough, as JoinTexts has already gathered the others into it.
  for (pugi::xml_node child = NodeOf(node_).first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) return child.value();
  }
  return {};
}

int XmlElement::Line() const {
  // 0 stands for an unknown line; LineOf returns it too when pugixml reports a negative offset.
  if (!node_ || !document_) return 0;
  return document_->LineOf(NodeOf(node_).offset_debug());
}

XmlElement XmlElement::FirstChild() const {
  if (!node_) return {};
  for (pugi::xml_node child = NodeOf(node_).first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) return XmlElement(child.internal_object(), document_);
  }
  return {};
}

XmlElement XmlElement::NextSibling() const {
  if (!node_) return {};
  for (pugi::xml_node next = NodeOf(node_).next_sibling(); next; next = next.next_sibling()) {
    if (next.type() == pugi::node_element) return XmlElement(next.internal_object(), document_);
  }
  return {};
}

XmlElement XmlElement::Child(std::string_view tag) const {
  for (XmlElement child = FirstChild(); child; child = child.NextSibling()) {
    if (child.Tag() == tag) return child;
  }
  return {};
}

void* XmlElement::FirstAttribute() const { return node_ ? NodeOf(node_).first_attribute().internal_object() : nullptr; }

void* XmlElement::NextAttribute(void* attribute) {
  return pugi::xml_attribute(static_cast<pugi::xml_attribute_struct*>(attribute)).next_attribute().internal_object();
}

std::string_view XmlElement::AttributeName(void* attribute) {
  return pugi::xml_attribute(static_cast<pugi::xml_attribute_struct*>(attribute)).name();
}

std::string_view XmlElement::AttributeValue(void* attribute) {
  return pugi::xml_attribute(static_cast<pugi::xml_attribute_struct*>(attribute)).value();
}

// ---- XmlDocument ----

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;
// An element holds the address of the XmlDocument it was taken from, so take elements only once
// the document has reached its final place.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

Result<XmlDocument> XmlDocument::Parse(std::string_view text, std::string fileName) {
  XmlDocument document;
  document.fileName_ = std::move(fileName);
  const std::string normalised = NormaliseLineEnds(text);
  // A line starts one past the "\n" before it, so "a\nb" gives the starts 0 and 2. They are
  // recorded before parsing because a parse error already needs them.
  for (size_t i = 0; i < normalised.size(); ++i) {
    if (normalised[i] == '\n') document.impl_->lineStarts.push_back(static_cast<std::ptrdiff_t>(i + 1));
  }
  // load_buffer parses a copy of its own, so the normalised text need not outlive this call.
  const pugi::xml_parse_result parsed = document.impl_->document.load_buffer(normalised.data(), normalised.size(),
                                                                             pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    return Result<XmlDocument>::Failure(
        fmt::format("{}:{}: {}", document.fileName_, document.LineOf(parsed.offset), parsed.description()));
  }
  if (!document.impl_->document.document_element()) {
    return Result<XmlDocument>::Failure(fmt::format("{}:1: the file holds no element", document.fileName_));
  }
  JoinTexts(document.impl_->document.document_element());
  return document;
}

Result<XmlDocument> XmlDocument::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Result<XmlDocument>::Failure(fmt::format("{}: cannot open: {}", path, std::strerror(errno)));
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return Result<XmlDocument>::Failure(fmt::format("{}: cannot read", path));
  return Parse(text.str(), path);
}

XmlElement XmlDocument::Root() const {
  pugi::xml_node root = impl_->document.document_element();
  return root ? XmlElement(root.internal_object(), this) : XmlElement();
}

// The name is this document's but the line is found through the element's own document, so pass
// only elements of this one.
std::string XmlDocument::Where(const XmlElement& element) const {
  return fmt::format("{}:{}", fileName_, element.Line());
}

int XmlDocument::LineOf(std::ptrdiff_t offset) const {
  if (offset < 0) return 0;
  const auto& starts = impl_->lineStarts;
  // The number of starts at or before the offset is the 1-based line: with starts 0, 2 and 5,
  // offset 4 gives 2 and offset 5 gives 3.
  return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
}

}  // namespace engine
