/*
 * Turns JSON text into Json trees and back, and gives typed access to those trees with fallbacks
 * in place of errors. Parse drives TreeBuilder with the nlohmann library's parse events, and the
 * finished tree is moved out of the builder. Dump goes the other way: it copies the tree into the
 * library's ordered type, has that written out, then rewrites some escapes. Reads that miss give a
 * fallback or a shared empty value, while Set and Push turn the value into the container they
 * need.
 */
#include "engine/io/json.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Library = nlohmann::ordered_json;

// Deeper documents are refused: no reply we read nests this far, and freeing one would recurse without bound.
constexpr size_t kMaxDepth = 256;

// The operator[] overloads return references, so a miss needs an object that outlives the call;
// this one lasts for the process and is const, so a miss cannot be written to.
const Json& SharedNull() {
  static const Json null;
  return null;
}

// Builds our tree straight from the library's parse events, so that no intermediate tree is made and nothing throws.
class TreeBuilder {
 public:
  bool null() { return Add(Json()); }
  bool boolean(bool value) { return Add(Json(value)); }
  bool number_integer(Library::number_integer_t value) { return Add(Json(int64_t{value})); }
  bool number_unsigned(Library::number_unsigned_t value) {
    // Beyond the signed range only a float can hold the value.
    if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      return Add(Json(static_cast<double>(value)));
    return Add(Json(static_cast<int64_t>(value)));
  }
  bool number_float(Library::number_float_t value, const Library::string_t&) { return Add(Json(value)); }
  bool string(Library::string_t& value) { return Add(Json(std::move(value))); }
  bool binary(Library::binary_t&) { return Fail("binary values are not JSON"); }
  bool start_object(size_t) { return Open(Json::Object()); }
  bool key(Library::string_t& name) {
    // Held until the member's value arrives. A nested object may overwrite it with its own keys,
    // because Open has by then put that object into its parent under the old key.
    key_ = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(size_t) { return Open(Json::Array()); }
  bool end_array() { return Close(); }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& error) {
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest names line, column and cause.
    const std::string_view what = error.what();
    const size_t tagEnd = what.find("] ");
    error_ = tagEnd == std::string_view::npos ? std::string(what) : std::string(what.substr(tagEnd + 2));
    return false;
  }

  Json& Root() { return root_; }
  const std::string& Error() const { return error_; }

 private:
  bool Fail(std::string error) {
    error_ = std::move(error);
    return false;
  }
  Json* Insert(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back();
    if (parent.IsArray()) return &parent.Push(std::move(value));
    // Set keeps the first position of a repeated key and its last value.
    return &parent.Set(key_, std::move(value));
  }
  bool Add(Json value) { return Insert(std::move(value)) != nullptr; }
  bool Open(Json container) {
    // With 256 containers already open the next one is refused before it is inserted, so open_
    // never holds more than 256 entries.
    if (open_.size() >= kMaxDepth) return Fail(fmt::format("JSON nested deeper than {} levels", kMaxDepth));
    // The empty container goes into its parent first and is then filled in place through the
    // pointer, so nothing has to be moved up when it closes.
    open_.push_back(Insert(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Json root_;
  std::vector<Json*> open_;  // containers being filled; each lives inside the one before, which stays put meanwhile
  std::string key_;
  std::string error_;
};

Library ToLibrary(const Json& value) {
  switch (value.GetType()) {
    case Json::Type::Null: return nullptr;
    case Json::Type::Bool: return value.AsBool();
    case Json::Type::Int: return value.AsInt();
    case Json::Type::Float: return value.AsFloat();
    case Json::Type::String: return std::string(value.AsString());
    case Json::Type::Array: {
      Library array = Library::array();
      for (const Json& item : value.GetItems()) array.push_back(ToLibrary(item));
      return array;
    }
    case Json::Type::Object: {
      Library object = Library::object();
      // A repeated key, which Json::Object accepts, collapses here: members a=1, b=2, a=3 are
      // written as a=3, b=2.
      for (const auto& [key, member] : value.GetMembers()) object[key] = ToLibrary(member);
      return object;
    }
  }
  return nullptr;
}

// The library already writes non-ASCII as lower-case \u escapes; control characters it shortens (\n) and DEL it
// leaves raw, so those are rewritten. Outside strings none of these occur, and a backslash always starts an escape.
std::string EscapeControlCharacters(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 0x7f) {
      out += "\\u007f";
      continue;
    }
    if (c != '\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    const char escaped = text[++i];
    switch (escaped) {
      case 'b': out += "\\u0008"; break;
      case 't': out += "\\u0009"; break;
      case 'n': out += "\\u000a"; break;
      case 'f': out += "\\u000c"; break;
      case 'r': out += "\\u000d"; break;
      default: out += '\\'; out += escaped;
    }
  }
  return out;
}

}  // namespace

Json Json::Array(Items items) {
  Json json;
  json.value_ = std::move(items);
  return json;
}

Json Json::Object(Members members) {
  Json json;
  json.value_ = std::move(members);
  return json;
}

Result<Json> Json::Parse(std::string_view text) {
  TreeBuilder builder;
  // The whole text has to be one document: the library reports anything but white space after it
  // as an error. A stop asked for by the builder comes back as false too.
  if (!Library::sax_parse(text.begin(), text.end(), &builder)) {
    return Result<Json>::Failure(builder.Error().empty() ? "JSON: could not parse" : "JSON: " + builder.Error());
  }
  return std::move(builder.Root());
}

std::string Json::Dump() const {
  // No indentation, non-ASCII escaped, and bytes that are not valid UTF-8 replaced by U+FFFD;
  // under the library's default handler they would throw. A float that is infinite or not a number
  // comes out as null.
  return EscapeControlCharacters(ToLibrary(*this).dump(-1, ' ', true, Library::error_handler_t::replace));
}

bool Json::AsBool(bool fallback) const {
  const bool* value = std::get_if<bool>(&value_);
  return value ? *value : fallback;
}

// There is no conversion from float: a value parsed from 3.0 is a Float and gives the fallback.
int64_t Json::AsInt(int64_t fallback) const {
  const int64_t* value = std::get_if<int64_t>(&value_);
  return value ? *value : fallback;
}

double Json::AsFloat(double fallback) const {
  if (const double* value = std::get_if<double>(&value_)) return *value;
  if (const int64_t* value = std::get_if<int64_t>(&value_)) return static_cast<double>(*value);
  return fallback;
}

std::string_view Json::AsString(std::string_view fallback) const {
  const std::string* value = std::get_if<std::string>(&value_);
  // The view points into this value, so it lasts until the value is changed or destroyed; a
  // returned fallback lasts as long as what the caller passed.
  return value ? std::string_view(*value) : fallback;
}

const Json* Json::Find(std::string_view key) const {
  const Members* members = std::get_if<Members>(&value_);
  if (!members) return nullptr;
  // A linear search in member order, so the first of several equal keys wins.
  for (const auto& [name, member] : *members) {
    if (name == key) return &member;
  }
  return nullptr;
}

Json* Json::Find(std::string_view key) { return const_cast<Json*>(std::as_const(*this).Find(key)); }

const Json& Json::operator[](std::string_view key) const {
  const Json* member = Find(key);
  return member ? *member : SharedNull();
}

Json& Json::Set(std::string_view key, Json value) {
  if (!IsObject()) value_ = Members();
  if (Json* member = Find(key)) {
    *member = std::move(value);
    return *member;
  }
  Members& members = std::get<Members>(value_);
  members.emplace_back(std::string(key), std::move(value));
  // The reference holds until members are added or erased, since the vector may then move its
  // elements.
  return members.back().second;
}

bool Json::Erase(std::string_view key) {
  Members* members = std::get_if<Members>(&value_);
  if (!members) return false;
  // Takes out all members with this key, since a list given to Object may repeat one.
  return std::erase_if(*members, [key](const auto& member) { return member.first == key; }) > 0;
}

const Json::Members& Json::GetMembers() const {
  static const Members none;
  const Members* members = std::get_if<Members>(&value_);
  return members ? *members : none;
}

const Json& Json::operator[](size_t index) const {
  const Items& items = GetItems();
  return index < items.size() ? items[index] : SharedNull();
}

Json& Json::Push(Json value) {
  if (!IsArray()) value_ = Items();
  Items& items = std::get<Items>(value_);
  items.push_back(std::move(value));
  return items.back();
}

const Json::Items& Json::GetItems() const {
  static const Items none;
  const Items* items = std::get_if<Items>(&value_);
  return items ? *items : none;
}

size_t Json::Size() const {
  if (const Items* items = std::get_if<Items>(&value_)) return items->size();
  if (const Members* members = std::get_if<Members>(&value_)) return members->size();
  return 0;
}

}  // namespace engine
