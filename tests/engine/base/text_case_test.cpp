/*
 * Checks upper-casing of UTF-8 text, for several alphabets and for bytes that are not valid UTF-8.
 */
#include "engine/base/text_case.h"

#include <gtest/gtest.h>

namespace {

struct CaseRow {
  const char* text;
  const char* upper;
};

TEST(UpperCase, CapitalisesTheLettersOfEveryLanguageWeShip) {
  const CaseRow rows[] = {
      {"garage", "GARAGE"},
      {"équipe élite", "ÉQUIPE ÉLITE"},
      {"größe", "GRÖßE"},  // ß has no single capital and stays
      {"über", "ÜBER"},
      {"mañana", "MAÑANA"},
      {"perché città", "PERCHÉ CITTÀ"},
      {"çà et là, ÿ", "ÇÀ ET LÀ, Ÿ"},
      {"łódź", "ŁÓDŹ"},
      {"ключ σοφός", "КЛЮЧ ΣΟΦΌΣ"},
      {"Already UPPER 123 ÷ €!", "ALREADY UPPER 123 ÷ €!"},
      {"", ""},
  };
  for (const CaseRow& row : rows) EXPECT_EQ(engine::UpperCase(row.text), row.upper) << row.text;
}

TEST(UpperCase, KeepsMalformedBytesAsTheyAre) {
  // Holds a lead byte without its second byte, a byte that UTF-8 does not use, and a three-byte
  // character cut short. The literals are split because "\xC3b" would be read as one longer hex
  // escape.
  const std::string broken = std::string("a\xC3") + "b\xFF" + "\xE2\x82";
  EXPECT_EQ(engine::UpperCase(broken), std::string("A\xC3") + "B\xFF" + "\xE2\x82");
}

}  // namespace
