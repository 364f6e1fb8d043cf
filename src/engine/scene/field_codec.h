#pragma once

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/base/name.h"
#include "engine/io/xml.h"
#include "engine/scene/load_context.h"
#include "engine/scene/ref.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Asset;
class Component;
class Node;
template <class T>
class TypeInfo;

/// How one type of field is read from a scene file and copied by a clone. A field is written as an attribute
/// (`speed="12.5"`, `lanes="-0.74, 0, 0.74"`) or, for lists and records, as a child element named after the field:
///   <targets><item node="../Popup" method="Signal_OnClose"/></targets>
/// Specialise FieldCodec<V> with
///   static bool ParseText(std::string_view text, V& out, LoadContext& context);
///   static bool ParseElement(const XmlElement& element, V& out, LoadContext& context);  // optional
///   static void Copy(V& to, const V& from, const CloneContext& clone);
template <class V, class Enable = void>
struct FieldCodec;

/// Numbers are read in the invariant culture, whatever the process locale.
bool ParseNumber(std::string_view text, float& out);
bool ParseNumber(std::string_view text, double& out);
bool ParseNumber(std::string_view text, int& out);
bool ParseNumber(std::string_view text, int64_t& out);
bool ParseNumber(std::string_view text, uint32_t& out);
/// Splits "a, b, c" at commas, trimming blanks; "" gives no items.
std::vector<std::string_view> SplitList(std::string_view text);
/// Reads `count` blank-separated floats.
bool ParseFloats(std::string_view text, float* out, int count);

template <class V>
struct PlainCodec {
  static void Copy(V& to, const V& from, const CloneContext&) { to = from; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
  static bool ParseText(std::string_view text, bool& out, LoadContext&) {
    if (text == "true" || text == "1") return out = true, true;
    if (text == "false" || text == "0") return out = false, true;
    return false;
  }
};

template <class N>
struct FieldCodec<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> : PlainCodec<N> {
  static bool ParseText(std::string_view text, N& out, LoadContext&) {
    if constexpr (std::is_same_v<N, float> || std::is_same_v<N, double> || std::is_same_v<N, int> ||
                  std::is_same_v<N, int64_t> || std::is_same_v<N, uint32_t>) {
      return ParseNumber(text, out);
    } else {
      int64_t wide = 0;
      if (!ParseNumber(text, wide)) return false;
      out = static_cast<N>(wide);
      return true;
    }
  }
};

template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
  static bool ParseText(std::string_view text, std::string& out, LoadContext&) {
    out = text;
    return true;
  }
};

template <>
struct FieldCodec<Name> : PlainCodec<Name> {
  static bool ParseText(std::string_view text, Name& out, LoadContext&) {
    out = Name(text);
    return true;
  }
};

template <NamedEnum E>
struct FieldCodec<E> : PlainCodec<E> {
  static bool ParseText(std::string_view text, E& out, LoadContext&) {
    if (auto value = ParseEnum<E>(text)) return out = *value, true;
    int number = 0;
    if (!ParseNumber(text, number)) return false;
    out = static_cast<E>(number);
    return true;
  }
};

template <>
struct FieldCodec<Vec2> : PlainCodec<Vec2> {
  static bool ParseText(std::string_view text, Vec2& out, LoadContext&) { return ParseFloats(text, &out.x, 2); }
};
template <>
struct FieldCodec<Vec3> : PlainCodec<Vec3> {
  static bool ParseText(std::string_view text, Vec3& out, LoadContext&) { return ParseFloats(text, &out.x, 3); }
};
template <>
struct FieldCodec<Vec4> : PlainCodec<Vec4> {
  static bool ParseText(std::string_view text, Vec4& out, LoadContext&) { return ParseFloats(text, &out.x, 4); }
};
/// A rotation is written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> : PlainCodec<Quat> {
  static bool ParseText(std::string_view text, Quat& out, LoadContext&) {
    Vec3 euler;
    if (!ParseFloats(text, &euler.x, 3)) return false;
    out = FromEuler(euler);
    return true;
  }
};
/// "#rrggbb", "#rrggbbaa" or four floats.
template <>
struct FieldCodec<Color> : PlainCodec<Color> {
  static bool ParseText(std::string_view text, Color& out, LoadContext&) {
    return Color::Parse(text, out) || ParseFloats(text, &out.r, 4);
  }
};

/// A reference to a node, written as a path (see LoadContext::ResolveNode). Clones remap it into the copy.
template <>
struct FieldCodec<Ref<Node>> {
  static bool ParseText(std::string_view text, Ref<Node>& out, LoadContext& context);
  static void Copy(Ref<Node>& to, const Ref<Node>& from, const CloneContext& clone);
};

/// The component of type C on the node at a path; an error when that node has none.
Component* FindComponentForField(Node* node, const void* typeInfo);
void ReportMissingComponent(LoadContext& context, std::string_view path, std::string_view type);
template <class C>
requires std::is_base_of_v<Component, C>
struct FieldCodec<Ref<C>> {
  static bool ParseText(std::string_view text, Ref<C>& out, LoadContext& context);
  static void Copy(Ref<C>& to, const Ref<C>& from, const CloneContext& clone) {
    to = static_cast<C*>(clone.Map(from.Get()));
  }
};

/// An asset by its content path, shared; loaded when the scene loads.
template <class A>
requires std::is_base_of_v<Asset, A>
struct FieldCodec<std::shared_ptr<A>> : PlainCodec<std::shared_ptr<A>> {
  static bool ParseText(std::string_view text, std::shared_ptr<A>& out, LoadContext& context) {
    if (text.empty()) return out = nullptr, true;
    out = std::static_pointer_cast<A>(context.LoadAsset(text, KeyOf<A>()));
    return out != nullptr;
  }
};

/// A list: comma-separated in an attribute, or <item> children of the field's element.
template <class V>
struct FieldCodec<std::vector<V>> {
  static bool ParseText(std::string_view text, std::vector<V>& out, LoadContext& context) {
    const auto items = SplitList(text);
    out.clear();
    out.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      if (!FieldCodec<V>::ParseText(items[i], out[i], context)) return false;
    }
    return true;
  }
  static bool ParseElement(const XmlElement& element, std::vector<V>& out, LoadContext& context);
  static void Copy(std::vector<V>& to, const std::vector<V>& from, const CloneContext& clone) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) FieldCodec<V>::Copy(to[i], from[i], clone);
  }
};

template <class V, size_t N>
struct FieldCodec<std::array<V, N>> {
  static bool ParseText(std::string_view text, std::array<V, N>& out, LoadContext& context) {
    const auto items = SplitList(text);
    if (items.size() != N) return false;
    for (size_t i = 0; i < N; ++i) {
      if (!FieldCodec<V>::ParseText(items[i], out[i], context)) return false;
    }
    return true;
  }
  static void Copy(std::array<V, N>& to, const std::array<V, N>& from, const CloneContext& clone) {
    for (size_t i = 0; i < N; ++i) FieldCodec<V>::Copy(to[i], from[i], clone);
  }
};

/// A record: a plain struct with `static void Describe(TypeInfo<R>&)` naming its fields. Written as an element
/// whose attributes (or child elements) are its fields.
template <class R>
concept DescribedRecord = !std::is_base_of_v<Component, R> && requires(TypeInfo<R> & type) {
  R::Describe(type);
};

template <DescribedRecord R>
struct FieldCodec<R> {
  static bool ParseText(std::string_view text, R& out, LoadContext& context);
  static bool ParseElement(const XmlElement& element, R& out, LoadContext& context);
  static void Copy(R& to, const R& from, const CloneContext& clone);
};

template <class V>
concept HasElementForm = requires(const XmlElement& e, V& v, LoadContext& c) {
  FieldCodec<V>::ParseElement(e, v, c);
};

template <class V>
bool ParseItem(const XmlElement& element, V& out, LoadContext& context) {
  if constexpr (HasElementForm<V>) {
    if (element.FirstChild() || !element.Attribute("value")) return FieldCodec<V>::ParseElement(element, out, context);
  }
  if (auto value = element.Attribute("value")) return FieldCodec<V>::ParseText(*value, out, context);
  return FieldCodec<V>::ParseText(element.Text(), out, context);
}

template <class V>
bool FieldCodec<std::vector<V>>::ParseElement(const XmlElement& element, std::vector<V>& out, LoadContext& context) {
  // Sized first: references resolved later point into the elements, which must not move.
  size_t count = 0;
  element.ForEachChild([&](const XmlElement&) { ++count; });
  out.clear();
  out.resize(count);
  size_t index = 0;
  bool ok = true;
  element.ForEachChild([&](const XmlElement& item) {
    if (!ParseItem(item, out[index++], context)) {
      context.Error(item, "cannot read this list item");
      ok = false;
    }
  });
  return ok;
}

}  // namespace engine
