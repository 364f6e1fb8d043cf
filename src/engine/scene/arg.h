#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Component;
class Node;

/// A stand-in for a type in messages: one address per type, no RTTI needed to compare.
using TypeKey = const void*;
template <class T>
TypeKey KeyOf() {
  static const char key = 0;
  return &key;
}

/// The optional argument of a message: a view of the sender's value, valid for the synchronous delivery only.
/// Enumerations travel as their integer value and are received as either; a component pointer is received as any
/// base or derived pointer that it really is; strings are received as std::string or std::string_view.
class Arg {
 public:
  enum class Kind : uint8_t { None, Bool, Int, Float, String, Component, Node, Value };

  Arg() = default;
  Arg(bool value) : kind_(Kind::Bool) { bool_ = value; }     // NOLINT: messages read as Send("OnPause", true)
  Arg(int value) : kind_(Kind::Int) { int_ = value; }        // NOLINT
  Arg(float value) : kind_(Kind::Float) { float_ = value; }  // NOLINT
  Arg(double value) : kind_(Kind::Float) { float_ = static_cast<float>(value); }  // NOLINT
  Arg(const char* value) : kind_(Kind::String) { string_ = value; }               // NOLINT
  Arg(std::string_view value) : kind_(Kind::String) { string_ = value; }          // NOLINT
  Arg(const std::string& value) : kind_(Kind::String) { string_ = value; }        // NOLINT
  template <class E>
  requires std::is_enum_v<E> Arg(E value) : kind_(Kind::Int), valueType_(KeyOf<E>()) {  // NOLINT
    int_ = static_cast<int>(value);
  }
  template <class C>
  requires std::is_base_of_v<Component, C> Arg(C* component) : kind_(Kind::Component) {  // NOLINT
    component_ = component;
  }
  Arg(Node* node) : kind_(Kind::Node) { node_ = node; }  // NOLINT
  /// Any other value (a record such as a timer, a vector): received only as the same type.
  template <class V>
  requires(!std::is_arithmetic_v<V> && !std::is_enum_v<V> && !std::is_pointer_v<V> &&
           !std::is_convertible_v<const V&, std::string_view>) static Arg Of(const V& value) {
    Arg arg;
    arg.kind_ = Kind::Value;
    arg.value_ = &value;
    arg.valueType_ = KeyOf<V>();
    return arg;
  }

  Kind GetKind() const { return kind_; }
  bool Empty() const { return kind_ == Kind::None; }
  bool AsBool() const { return bool_; }
  int AsInt() const { return int_; }
  float AsFloat() const { return kind_ == Kind::Int ? static_cast<float>(int_) : float_; }
  std::string_view AsString() const { return string_; }
  Component* AsComponent() const { return component_; }
  Node* AsNode() const { return node_; }
  /// The record, when it is of type V; else null.
  template <class V>
  const V* As() const {
    return kind_ == Kind::Value && valueType_ == KeyOf<V>() ? static_cast<const V*>(value_) : nullptr;
  }
  /// The enumeration type of an Int made from an enumeration, or null.
  TypeKey ValueType() const { return valueType_; }
  /// A short description for error messages ("int", "string", "UIButton*"...).
  std::string Describe() const;

 private:
  Kind kind_ = Kind::None;
  TypeKey valueType_ = nullptr;
  union {
    bool bool_;
    int int_;
    float float_;
    Component* component_;
    Node* node_;
    const void* value_ = nullptr;
  };
  std::string_view string_;
};

/// The argument for any value: the matching constructor where there is one, else Arg::Of.
template <class V>
Arg ArgOf(const V& value) {
  if constexpr (std::is_constructible_v<Arg, const V&>) {
    return Arg(value);
  } else {
    return Arg::Of(value);
  }
}

}  // namespace engine
