/*
 * Reads the fields of described objects from the attributes and child elements of a scene file,
 * and remaps node references when a tree is cloned. ParseFields drives the reading: it looks each
 * name up in the type's description and hands the text or element to that field's reader, for
 * which the number and list parsers here are building blocks. A reader answers false when it
 * fails, and ParseFields turns that into one error at the right place in the file.
 */
#include "engine/scene/field_codec.h"

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_info.h"

#include <algorithm>
#include <charconv>

namespace engine {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  // Blank text has to leave here, since substr throws when it starts at npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// std::from_chars never consults the locale, unlike strtod and streams. It takes no leading '+', which people
// write, so that is allowed here; the whole text must be the number.
template <class N>
bool ParseWhole(std::string_view text, N& out) {
  text = Trim(text);
  // "+5" is read as "5", but "+-5" keeps its plus and is refused by from_chars, as is a lone "+".
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return false;
  N value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses "1.5" or "12px" for an int, and a number too large for N sets `error`.
  // `out` keeps its old value in every failure.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace

bool ParseNumber(std::string_view text, float& out) { return ParseWhole(text, out); }
bool ParseNumber(std::string_view text, double& out) { return ParseWhole(text, out); }
bool ParseNumber(std::string_view text, int& out) { return ParseWhole(text, out); }
bool ParseNumber(std::string_view text, int64_t& out) { return ParseWhole(text, out); }
bool ParseNumber(std::string_view text, uint32_t& out) { return ParseWhole(text, out); }

// Blank text gives no items, yet empty places between commas count: "a,,b" gives three items and
// "a," gives two. The items are views into `text` and last only as long as its characters do.
std::vector<std::string_view> SplitList(std::string_view text) {
  std::vector<std::string_view> items;
  if (Trim(text).empty()) return items;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    items.push_back(Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

bool ParseFloats(std::string_view text, float* out, int count) {
  int read = 0;
  size_t position = 0;
  while (true) {
    const size_t first = text.find_first_not_of(kBlanks, position);
    if (first == std::string_view::npos) break;
    size_t last = text.find_first_of(kBlanks, first);
    if (last == std::string_view::npos) last = text.size();
    // A number too many fails here before anything is written past `out`. A failure may still
    // leave the earlier numbers written: "1 2 x" fills the first two.
    if (read == count || !ParseNumber(text.substr(first, last - first), out[read])) return false;
    ++read;
    position = last;
  }
  return read == count;
}

bool FieldCodec<Ref<Node>>::ParseText(std::string_view text, Ref<Node>& out, LoadContext& context) {
  if (Trim(text).empty()) return out = nullptr, true;
  // The callback writes through a reference, so the field must stay at its address until
  // ResolveNode is done with it. Returning true means that the path was handed over, not that a
  // node was found.
  context.ResolveNode(Trim(text), [&out](Node* node) { out = node; });
  return true;
}

void FieldCodec<Ref<Node>>::Copy(Ref<Node>& to, const Ref<Node>& from, const CloneContext& clone) {
  // A node inside the cloned tree becomes its copy, while one outside it stays the same node, as
  // CloneMap returns it unchanged.
  to = static_cast<Node*>(clone.Map(from.Get()));
}

Component* FindComponentForField(Node* node, const void* typeInfo) {
  if (!node) return nullptr;
  // The cast from void* is unchecked, so `typeInfo` must have been made from a TypeInfoBase
  // pointer.
  return node->Get(*static_cast<const TypeInfoBase*>(typeInfo));
}

void ReportMissingComponent(LoadContext& context, std::string_view path, std::string_view type) {
  context.Error(fmt::format("the object at '{}' has no {}", path, type));
}

bool ParseFields(const TypeInfoBase& type, void* object, const XmlElement& element, LoadContext& context,
                 std::span<const std::string_view> reserved) {
  // With the loader's context, a field reader that reported its own problem is not reported a second time.
  auto* counting = dynamic_cast<SceneLoadContext*>(&context);
  const auto errorCount = [&] { return counting ? counting->ErrorCount() : 0; };
  const XmlElement previousPlace = counting ? counting->SetPlace(element) : XmlElement();
  bool ok = true;
  const auto fail = [&](const XmlElement& where, int errorsBefore, const std::string& message) {
    ok = false;
    // If the count went from 3 to 4 during the read, the reader has already reported the problem,
    // and this vaguer message is dropped.
    if (!counting || counting->ErrorCount() == errorsBefore) context.Error(where, message);
  };

  element.ForEachAttribute([&](std::string_view name, std::string_view value) {
    // Reserved names are skipped as attributes only; a child element with such a name is still
    // looked up as a field.
    if (std::find(reserved.begin(), reserved.end(), name) != reserved.end()) return;
    const FieldInfo* field = type.FindField(name);
    if (!field) {
      // Reading goes on after a failure, so one load reports every bad field of the element.
      ok = false;
      context.Error(element, fmt::format("{} has no field '{}'", type.TypeName(), name));
      return;
    }
    const int before = errorCount();
    if (!field->ParseText(object, value, context)) {
      fail(element, before, fmt::format("cannot read '{}' as {}.{}", value, type.TypeName(), name));
    }
  });

  element.ForEachChild([&](const XmlElement& child) {
    const FieldInfo* field = type.FindField(child.Tag());
    if (!field) {
      ok = false;
      context.Error(child, fmt::format("{} has no field '{}'", type.TypeName(), child.Tag()));
      return;
    }
    if (counting) counting->SetPlace(child);
    const int before = errorCount();
    if (!field->ParseElement(object, child, context)) {
      fail(child, before, fmt::format("cannot read {}.{} from this element", type.TypeName(), child.Tag()));
    }
    if (counting) counting->SetPlace(element);
  });

  // Records nest through ParseDescribedElement, so the caller's place is put back for the errors
  // it may report next.
  if (counting) counting->SetPlace(previousPlace);
  return ok;
}

// Problems inside a record are reported where they are, so the record reads as handled: the list holding it would
// otherwise report the same line again.
bool ParseDescribedElement(const TypeInfoBase& type, void* object, const XmlElement& element, LoadContext& context) {
  ParseFields(type, object, element, context);
  return true;
}

}  // namespace engine
