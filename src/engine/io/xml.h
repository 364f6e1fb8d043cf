#pragma once

#include "engine/base/result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// One element of a parsed XML document. A light handle: valid while its document lives.
class XmlElement {
 public:
  XmlElement() = default;

  explicit operator bool() const { return node_ != nullptr; }
  std::string_view Tag() const;
  /// The attribute's text, or nothing when it is absent.
  std::optional<std::string_view> Attribute(std::string_view name) const;
  /// The concatenated text content of the element.
  std::string_view Text() const;
  /// 1-based line of the element in its file.
  int Line() const;

  XmlElement FirstChild() const;                 // first child element
  XmlElement NextSibling() const;                // next sibling element
  XmlElement Child(std::string_view tag) const;  // first child element with that tag

  /// Attributes in file order: calls visit(name, value) for each.
  template <class F>
  void ForEachAttribute(F&& visit) const {
    for (void* a = FirstAttribute(); a; a = NextAttribute(a)) visit(AttributeName(a), AttributeValue(a));
  }
  /// Child elements in file order.
  template <class F>
  void ForEachChild(F&& visit) const {
    for (XmlElement child = FirstChild(); child; child = child.NextSibling()) visit(child);
  }

 private:
  friend class XmlDocument;
  explicit XmlElement(void* node, const class XmlDocument* document) : node_(node), document_(document) {}
  void* FirstAttribute() const;
  static void* NextAttribute(void* attribute);
  static std::string_view AttributeName(void* attribute);
  static std::string_view AttributeValue(void* attribute);

  void* node_ = nullptr;
  const XmlDocument* document_ = nullptr;
};

/// A parsed XML document that remembers its file name, for error messages that name file and line.
class XmlDocument {
 public:
  ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  /// Parses text; the error names `fileName`, the line and the cause.
  static Result<XmlDocument> Parse(std::string_view text, std::string fileName);
  static Result<XmlDocument> Load(const std::string& path);

  XmlElement Root() const;
  const std::string& FileName() const { return fileName_; }
  /// "file:line" of an element, for messages.
  std::string Where(const XmlElement& element) const;
  int LineOf(std::ptrdiff_t offset) const;

 private:
  XmlDocument();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string fileName_;
};

}  // namespace engine
