/*
 * Words a message argument for error text, choosing by the kind tag because only the union member
 * that tag names holds a value.
 */
#include "engine/scene/arg.h"

#include "engine/scene/component.h"

#include <fmt/format.h>

namespace engine {

std::string Arg::Describe() const {
  switch (kind_) {
    case Kind::None: return "no argument";
    case Kind::Bool: return fmt::format("bool {}", bool_);
    // Enumerations are stored as Int too; only their type key, null for a plain int, tells them
    // apart.
    case Kind::Int: return valueType_ ? fmt::format("enumeration value {}", int_) : fmt::format("int {}", int_);
    case Kind::Float: return fmt::format("float {}", float_);
    case Kind::String: return fmt::format("string \"{}\"", string_);
    case Kind::Component:
      return component_ ? fmt::format("{}*", component_->Type().TypeName()) : std::string("null component");
    case Kind::Node: return "object";
    case Kind::Value: return "a record of another type";
  }
  return "?";
}

}  // namespace engine
