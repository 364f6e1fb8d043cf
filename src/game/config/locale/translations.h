#pragma once

#include "engine/base/result.h"

#include <map>
#include <string>
#include <string_view>

namespace torvane {

/// The texts of "translations.xml": per language code ("en", "it"), per text key, the text exactly as written in the
/// element's character-data section.
class Translations {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;

  /// Fails, naming the fault, on a cut document, a language without "id", no "en", or a language or key given twice.
  static engine::Result<Translations> Parse(std::string_view text);

  /// The text of `key` in the table of `locale`, or of "en" when the file lacks that language. A key missing from
  /// the chosen table gives the key itself, so that the gap shows on screen.
  std::string Lookup(std::string_view locale, std::string_view key) const;

  bool HasLanguage(std::string_view locale) const { return strings.find(locale) != strings.end(); }
  int Version() const { return version; }

 private:
  std::map<std::string, Table, std::less<>> strings;
  int version = 0;
};

}  // namespace torvane
