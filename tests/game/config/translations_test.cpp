/*
 * Exercises Translations on inline documents, for lookup, fallback and refused input, then asks
 * the loader for a sample of keys from the game's own file.
 */
#include "game/config/locale/translations.h"
#include "config_test_support.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr std::string_view kTwoLanguages = R"(<translations version="2">
  <language id="en">
    <yes><![CDATA[Yes]]></yes>
    <hello><![CDATA[Hello]]></hello>
    <bold><![CDATA[<b>Fast</b>
cars]]></bold>
    <plain>not in a section</plain>
  </language>
  <language id="it">
    <yes><![CDATA[Sì]]></yes>
  </language>
</translations>)";

TEST(Translations, LookUpTheDeviceLanguageAndFallBackToEnglishOnlyForAMissingLanguage) {
  engine::Result<Translations> texts = Translations::Parse(kTwoLanguages);
  ASSERT_TRUE(texts.Ok()) << texts.Error();
  EXPECT_EQ(texts->Version(), 2);
  EXPECT_EQ(texts->Lookup("it", "yes"), "Sì");
  EXPECT_EQ(texts->Lookup("it", "hello"), "hello") << "a key missing from a present language shows the key";
  EXPECT_EQ(texts->Lookup("ja", "hello"), "Hello");
  EXPECT_EQ(texts->Lookup("en", "bold"), "<b>Fast</b>\ncars");
  // The key exists, but its text stands outside a CDATA section, so the lookup gives an empty text
  // and not the key.
  EXPECT_EQ(texts->Lookup("en", "plain"), "");
}

TEST(Translations, RejectAFileThatCannotServe) {
  // In order: a key given twice, a language given twice, a language without an id, no English to
  // fall back to, and XML that ends before its tags close.
  for (std::string_view broken : {
           R"(<t><language id="en"><a><![CDATA[1]]></a><a><![CDATA[2]]></a></language></t>)",
           R"(<t><language id="en"></language><language id="en"></language></t>)",
           R"(<t><language><a><![CDATA[1]]></a></language></t>)",
           R"(<t><language id="it"><a><![CDATA[1]]></a></language></t>)",
           R"(<t><language id="en"><a><![CDATA[1]]></a>)",
       }) {
    EXPECT_FALSE(Translations::Parse(broken).Ok()) << broken;
  }
}

TEST(Translations, TheBuiltInFileHasEveryKeyTheGameAsksForInEnglish) {
  // A missing key comes back from Lookup as the key itself, so checking for a non-empty text is
  // not enough; the text must also differ from its key. The keys are a sample, not the full set.
  testing::LoaderWorld game;
  game.loader->ParseLocalizationXML(testing::SourceFile("content/config/translations.xml"), false);
  for (const char* key :
       {"level", "you_win", "quit_confirm", "yes", "no", "ok", "euCarName1", "usaCarName5", "asiaCarName3",
        "nyCarName2", "bigfoot", "plane", "special_tank_short_descr", "special_ufo_long_descr"}) {
    const std::string text = game.loader->GetLocaleString(key);
    EXPECT_FALSE(text.empty()) << key;
    EXPECT_NE(text, key) << key;
  }
  EXPECT_EQ(game.loader->LocaleToUse(), "en");
}

}  // namespace
}  // namespace torvane
