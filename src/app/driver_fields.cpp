/*
 * Keeps the driver's fields in one process-wide list, searched by name from the front, and turns
 * their values into text.
 */
#include "app/driver_fields.h"

#include <fmt/format.h>

#include <vector>

namespace app {
namespace {

std::vector<DriverFields::Field>& Fields() {
  // Built on first use, so a caller running during static initialisation still finds it ready.
  static std::vector<DriverFields::Field> fields;
  return fields;
}

}  // namespace

void DriverFields::Add(std::string name, Reader read) {
  for (Field& field : Fields()) {
    if (field.name == name) {
      // Replacing in place keeps the field's position in the printed order.
      field.read = std::move(read);
      return;
    }
  }
  // Growth may move the list, which invalidates pointers from Find and spans from All.
  Fields().push_back({std::move(name), std::move(read)});
}

const DriverFields::Field* DriverFields::Find(std::string_view name) {
  for (const Field& field : Fields()) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

std::span<const DriverFields::Field> DriverFields::All() { return Fields(); }

void DriverFields::Reset() { Fields().clear(); }

std::string FieldText(const FieldValue& value) {
  struct Visitor {
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(int64_t number) const { return fmt::format("{}", number); }
    std::string operator()(double number) const { return fmt::format("{}", number); }
    std::string operator()(const std::string& text) const { return text; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace app
