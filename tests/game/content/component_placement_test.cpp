#include "content_files.h"
#include "engine/scene/component.h"
#include "engine/scene/type_info.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every component type the game registers must do its job somewhere: placed by a shipped scene or prefab, added by
// the code, or run by a test. A type that none of these reach is built but never runs.
//
// The rules, kept simple so that a reader can check a failure by hand:
// - placed: a scene or prefab of the baked content has an element of the type's name (with or without its
//   namespace);
// - added: the code under src/ calls `Add<Type>` (or adds it by `TypeOf<Type>`);
// - run by a test: the type's name is a word of a file under tests/ other than this one (a test's source, a test
//   scene, or a driver script), used as a name of its own: not as the member or the call of a function of that
//   name ("KVXVector3::Rotate(...)" does not run the component Rotate).

/// Bases that cannot be placed by themselves: each is reached through the types derived from it.
const std::map<std::string_view, std::string_view> kAbstractBases = {
    {"PoliceShooterBase",
     "the aim and fire of a police car's gun: a car carries ShooterBehaviour or ShooterModifiedBehaviour"},
};

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string_view ShortName(std::string_view name) {
  const size_t colon = name.rfind("::");
  return colon == std::string_view::npos ? name : name.substr(colon + 2);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsTextFile(const fs::path& path) {
  static const std::set<std::string> kExtensions = {".cpp", ".h",    ".xml",    ".drive",  ".sh",   ".py",
                                                    ".txt", ".json", ".script", ".before", ".after"};
  return kExtensions.contains(path.extension().string());
}

template <class Visit>
void ForEachFile(const fs::path& root, Visit visit) {
  if (!fs::exists(root)) return;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && IsTextFile(entry.path())) visit(entry.path());
  }
}

/// The last part of a qualified name that starts at `at`: "KVX::UI::UIButton" gives "UIButton".
std::string QualifiedNameAt(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && (IsWordChar(text[end]) || text[end] == ':')) ++end;
  return std::string(ShortName(text.substr(at, end - at)));
}

/// The names of the elements of an XML text.
void CollectElements(std::string_view text, std::set<std::string>& names) {
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (at + 1 < text.size() && (std::isalpha(static_cast<unsigned char>(text[at + 1])) || text[at + 1] == '_')) {
      names.insert(QualifiedNameAt(text, at + 1));
    }
  }
}

/// The types that code adds: `Add<Type>` and `Add(...TypeOf<Type>`.
void CollectAdded(std::string_view text, std::set<std::string>& names) {
  for (std::string_view marker : {std::string_view("Add<"), std::string_view("TypeOf<")}) {
    for (size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + 1)) {
      if (at > 0 && IsWordChar(text[at - 1]) && marker == "Add<") continue;
      if (marker == "TypeOf<") {
        const size_t open = text.rfind("Add(", at);
        if (open == std::string_view::npos || at - open > 24) continue;
      }
      size_t name = at + marker.size();
      while (name < text.size() && text[name] == ' ') ++name;
      names.insert(QualifiedNameAt(text, name));
    }
  }
}

/// The words of a text that may name a type: not a member or a function of something else ("KVXVector3::Rotate",
/// "node.Rotate") and not called ("Rotate(").
void CollectTypeWords(std::string_view text, std::set<std::string>& words) {
  size_t at = 0;
  while (at < text.size()) {
    if (!IsWordChar(text[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && IsWordChar(text[end])) ++end;
    const std::string_view before = text.substr(0, at);
    const bool member = before.ends_with("::") || before.ends_with(".") || before.ends_with("->");
    const bool called = end < text.size() && text[end] == '(';
    if (!std::isdigit(static_cast<unsigned char>(text[at])) && !member && !called)
      words.emplace(text.substr(at, end - at));
    at = end;
  }
}

TEST(ComponentPlacement, EveryComponentTypeIsPlacedAddedOrRunByATest) {
  const char* content = std::getenv("TORVANE_CONTENT");
  const char* source = std::getenv("TORVANE_SOURCE");
  ASSERT_NE(content, nullptr) << "TORVANE_CONTENT names the baked content";
  ASSERT_NE(source, nullptr) << "TORVANE_SOURCE names the source tree";

  std::set<std::string> placed;
  for (const std::string& file : content_test::ScenesAndPrefabs(content)) {
    CollectElements(ReadFile(fs::path(content) / file), placed);
  }
  ASSERT_TRUE(placed.contains("UIButton")) << "the content's scenes were read";
  std::set<std::string> added;
  ForEachFile(fs::path(source) / "src", [&](const fs::path& path) { CollectAdded(ReadFile(path), added); });
  ASSERT_TRUE(added.contains("BounceBehaviour")) << "the code was read";
  std::set<std::string> tested;
  const fs::path self = fs::path(source) / "tests/game/content/component_placement_test.cpp";
  ForEachFile(fs::path(source) / "tests", [&](const fs::path& path) {
    if (fs::equivalent(path, self)) return;
    CollectTypeWords(ReadFile(path), tested);
  });

  const engine::TypeInfoBase& component = engine::TypeOf<engine::Component>();
  std::set<std::string_view> registered;
  std::vector<std::string> unused;
  for (const engine::TypeInfoBase* type : engine::TypeRegistry::All()) {
    if (!type->IsA(component)) continue;
    registered.insert(type->TypeName());
    if (kAbstractBases.contains(type->TypeName())) {
      EXPECT_TRUE(type->IsAbstract()) << type->TypeName() << " is listed as a base but can be placed";
      continue;
    }
    const std::string name(ShortName(type->TypeName()));
    if (placed.contains(name) || added.contains(name) || tested.contains(name)) continue;
    unused.push_back(std::string(type->TypeName()) + (type->IsAbstract() ? " (abstract)" : ""));
  }
  ASSERT_GT(registered.size(), 100u) << "the game's types are registered";
  for (const auto& [name, reason] : kAbstractBases) {
    EXPECT_TRUE(registered.contains(name)) << name << " is listed as a base but is not a registered type";
    EXPECT_FALSE(reason.empty()) << name;
  }

  std::string list;
  for (const std::string& name : unused) list += "\n  " + name;
  EXPECT_TRUE(unused.empty()) << unused.size()
                              << " component types are placed by no scene or prefab, added by no code and run by "
                                 "no test:"
                              << list;
}

}  // namespace
