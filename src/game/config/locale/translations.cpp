/*
 * Builds the per-language text tables from an XML document and answers lookups in them. Parse
 * stops at the first fault and returns no partial tables, so a successful result has an "en"
 * table, on which the fallback in Lookup depends.
 */
#include "game/config/locale/translations.h"

#include "game/config/data/configuration_data.h"
#include "game/core/xml/xml_reader.h"

namespace torvane {

engine::Result<Translations> Translations::Parse(std::string_view text) {
  using Failure = engine::Result<Translations>;
  std::unique_ptr<KVX::XML::XMLNode> document = KVX::XML::XMLReader().read(text);
  // Checked first because front() on an empty list is undefined.
  if (document->children.empty()) return Failure::Failure("no root element");
  const KVX::XML::XMLNode& root = *document->children.front();
  if (!DocumentIsWhole(text, root)) return Failure::Failure("the document ends before </" + root.tagName + ">");

  Translations translations;
  translations.version = DocumentVersion(root);
  for (const auto& language : root.children) {
    if (!language->HasAttribute("id")) return Failure::Failure("<" + language->tagName + "> lacks \"id\"");
    const std::string id = language->GetAttributeAsString("id");
    // Creates the language's empty table in the same step that detects a repeated id.
    auto [table, added] = translations.strings.try_emplace(id);
    if (!added) return Failure::Failure("language '" + id + "' is given twice");
    for (const auto& text : language->children) {
      if (!table->second.emplace(text->tagName, text->cdata).second) {
        return Failure::Failure("key '" + text->tagName + "' is given twice in '" + id + "'");
      }
    }
  }
  // English is where every other language falls back to.
  if (!translations.HasLanguage("en")) return Failure::Failure("there is no language with id \"en\"");
  return translations;
}

std::string Translations::Lookup(std::string_view locale, std::string_view key) const {
  auto table = strings.find(locale);
  if (table == strings.end()) table = strings.find("en");
  // Reached when the object did not come from Parse, such as a default-constructed one with no
  // tables.
  if (table == strings.end()) return std::string(key);
  auto text = table->second.find(key);
  return text == table->second.end() ? std::string(key) : text->second;
}

}  // namespace torvane
