/*
 * Compares each language of the translation file with its English table, key by key. ReadTables
 * turns the XML into one map per language, ShapeOf reduces a text to the parts that code relies
 * on, and KeysThatDiffer collects the mismatches, which Listed prints when a test fails. The first
 * test runs these helpers on a small document with known faults, so that an empty result on the
 * game's own file in the second test means something.
 */
#include "config_test_support.h"
#include "engine/io/xml.h"
#include "game/config/locale/translations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {
namespace {

// What a translation must carry over from the English text for the code that fills and joins it: the "{...}"
// placeholders, the markup tags, the line breaks, and a space at either end (the code glues some texts straight
// to a number or a name).
struct Shape {
  std::vector<std::string> placeholders;
  std::vector<std::string> tags;
  int lineBreaks = 0;
  bool leadingSpace = false;
  bool trailingSpace = false;

  // Vectors compare element by element, so this equality relies on Spans returning its runs
  // sorted. A field added to Shape joins the comparison by itself.
  bool operator==(const Shape&) const = default;
};

// Every run from `open` to the next `close`, sorted, so that a language may place them in its own order.
std::vector<std::string> Spans(std::string_view text, char open, char close) {
  std::vector<std::string> spans;
  // The search resumes one past the opening character, not past the closing one, so nested openers
  // give overlapping runs: "{a{b}" yields "{a{b}" and "{b}".
  for (size_t start = text.find(open); start != std::string_view::npos; start = text.find(open, start + 1)) {
    const size_t end = text.find(close, start);
    // With no closer after this opener, no later opener can have one either. An unclosed "<", as
    // in "5 < 6", therefore counts as no tag.
    if (end == std::string_view::npos) break;
    spans.emplace_back(text.substr(start, end - start + 1));
  }
  // Repeats are kept: a text with "{count}" twice differs from one with it once.
  std::sort(spans.begin(), spans.end());
  return spans;
}

Shape ShapeOf(std::string_view text) {
  // "Version " has no runs and no line breaks, and only its trailing space is set. The empty
  // checks come first because front() and back() need at least one character.
  return {Spans(text, '{', '}'), Spans(text, '<', '>'), static_cast<int>(std::count(text.begin(), text.end(), '\n')),
          !text.empty() && text.front() == ' ', !text.empty() && text.back() == ' '};
}

using Tables = std::map<std::string, std::map<std::string, std::string>, std::less<>>;

Tables ReadTables(std::string_view document) {
  Tables tables;
  engine::Result<engine::XmlDocument> xml = engine::XmlDocument::Parse(document, "translations.xml");
  EXPECT_TRUE(xml.Ok()) << xml.Error();
  // EXPECT_TRUE does not stop the function, so a failed parse must leave here before Root() is
  // used.
  if (!xml.Ok()) return tables;
  xml->Root().ForEachChild([&](engine::XmlElement language) {
    // The lookup creates the table even for a language without texts, so such a language is still
    // compared and has every English key reported as missing.
    auto& table = tables[std::string(language.Attribute("id").value_or(""))];
    // A repeated key keeps its last text here; Translations::Parse is what refuses duplicates.
    language.ForEachChild([&](engine::XmlElement text) { table[std::string(text.Tag())] = text.Text(); });
  });
  return tables;
}

// For each language but English, the keys that would show wrongly: missing, unknown to English, or shaped unlike
// the English text. Empty when every table matches.
std::map<std::string, std::vector<std::string>> KeysThatDiffer(const Tables& tables) {
  std::map<std::string, std::vector<std::string>> differing;
  const auto english = tables.find("en");
  // Having nothing to compare with is reported as a difference, so an empty or unreadable document
  // can't pass for a match.
  if (english == tables.end()) return {{"en", {"(no English table)"}}};
  for (const auto& [language, table] : tables) {
    if (language == "en") continue;
    std::vector<std::string>& keys = differing[language];
    // The map's order makes the report alphabetical; keys unknown to English follow from the
    // second loop.
    for (const auto& [key, text] : english->second) {
      const auto translated = table.find(key);
      if (translated == table.end()) {
        keys.push_back(key + " (missing)");
      } else if (!(ShapeOf(translated->second) == ShapeOf(text))) {
        keys.push_back(key + " (placeholders, markup, line breaks or edge spaces differ)");
      }
    }
    for (const auto& entry : table) {
      if (!english->second.contains(entry.first)) keys.push_back(entry.first + " (not in English)");
    }
    // The entry was created before any fault was known. Dropping it when unused lets callers read
    // an empty result as "all match".
    if (keys.empty()) differing.erase(language);
  }
  return differing;
}

std::string Listed(const std::map<std::string, std::vector<std::string>>& differing) {
  std::string listed;
  for (const auto& [language, keys] : differing) {
    for (const std::string& key : keys) listed += language + ": " + key + "\n";
  }
  return listed;
}

// Italian carries each kind of fault, while "same" differs only in wording and must not be listed.
// German is sound throughout, so it must be absent from the result. "{conta}" fails against
// "{count}" because the name inside the braces counts too.
TEST(TranslationTables, TheCheckNamesEachKeyThatWouldShowWrongly) {
  const Tables tables = ReadTables(R"(<translations version="1">
  <language id="en">
    <same><![CDATA[Drive for]]></same>
    <bold><![CDATA[<b>Tap</b> to fire]]></bold>
    <lines><![CDATA[One
two]]></lines>
    <slot><![CDATA[{count} coins]]></slot>
    <glued><![CDATA[Version ]]></glued>
    <gone><![CDATA[Gone]]></gone>
  </language>
  <language id="it">
    <same><![CDATA[Guida per]]></same>
    <bold><![CDATA[Tocca per sparare]]></bold>
    <lines><![CDATA[Uno due]]></lines>
    <slot><![CDATA[{conta} monete]]></slot>
    <glued><![CDATA[Versione]]></glued>
    <stray><![CDATA[Extra]]></stray>
  </language>
  <language id="de">
    <same><![CDATA[Fahre]]></same>
    <bold><![CDATA[<b>Tippe</b>, um zu feuern]]></bold>
    <lines><![CDATA[Eins
zwei]]></lines>
    <slot><![CDATA[{count} Münzen]]></slot>
    <glued><![CDATA[Version ]]></glued>
    <gone><![CDATA[Weg]]></gone>
  </language>
</translations>)");

  const std::map<std::string, std::vector<std::string>> expected{
      {"it",
       {"bold (placeholders, markup, line breaks or edge spaces differ)",
        "glued (placeholders, markup, line breaks or edge spaces differ)", "gone (missing)",
        "lines (placeholders, markup, line breaks or edge spaces differ)",
        "slot (placeholders, markup, line breaks or edge spaces differ)", "stray (not in English)"}}};
  EXPECT_EQ(KeysThatDiffer(tables), expected) << Listed(KeysThatDiffer(tables));
}

TEST(TranslationTables, EveryLanguageOfTheGameHasExactlyTheEnglishKeysShapedAsInEnglish) {
  const std::string document = testing::SourceFile("content/config/translations.xml");
  const engine::Result<Translations> parsed = Translations::Parse(document);
  ASSERT_TRUE(parsed.Ok()) << parsed.Error();

  const Tables tables = ReadTables(document);
  // The languages are named here because KeysThatDiffer sees only the tables that exist: one
  // dropped from the file would go unnoticed.
  for (const char* language : {"en", "it", "de", "fr", "es"}) {
    EXPECT_TRUE(tables.contains(language)) << language;
    const auto table = tables.find(language);
    if (table == tables.end()) continue;
    // An empty text has the same shape as a plain one such as "Yes", so the shape comparison alone
    // would let it through.
    for (const auto& [key, text] : table->second) EXPECT_FALSE(text.empty()) << language << ": " << key;
  }
  const auto differing = KeysThatDiffer(tables);
  EXPECT_TRUE(differing.empty()) << Listed(differing);
}

}  // namespace
}  // namespace torvane
