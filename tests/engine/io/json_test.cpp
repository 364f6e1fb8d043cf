/*
 * Checks that the Json value type reads and writes text without losing anything: member order,
 * 64-bit integers, the difference between whole numbers and floats, and strings outside ASCII.
 * Most tests parse a text, look at the values and compare Dump with an exact string, so a change
 * in formatting counts as a failure. Lookups that find nothing give null or a fallback, while
 * malformed text gives a failed Result that tells the place.
 */
#include "engine/io/json.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Json, KeepsMemberOrderThroughParseAndDump) {
  const std::string text = R"({"zeta":1,"alpha":{"y":[3,2,1],"b":true},"mid":null,"last":"x"})";
  Result<Json> json = Json::Parse(text);
  ASSERT_TRUE(json.Ok()) << json.Error();
  std::vector<std::string> keys;
  for (const auto& [key, value] : json->GetMembers()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid", "last"}));
  EXPECT_EQ(json->Dump(), text);

  Json built;
  // Set returns the member it has stored, not the object it was called on. So "inner" goes into
  // the value of "z", and it is gone once "z" is replaced by 3 below.
  built.Set("z", 1).Set("inner", 2);
  // Push works on the stored array for the same reason, with no second lookup of "a".
  built.Set("a", Json::Array()).Push("s");
  built.Set("z", 3);  // a replaced member keeps its place
  EXPECT_EQ(built.Dump(), R"({"z":3,"a":["s"]})");
}

TEST(Json, KeepsSixtyFourBitIntegersExact) {
  Result<Json> json = Json::Parse(R"({"big":9007199254740993,"min":-9223372036854775808,"max":9223372036854775807,
                                       "f":1.5,"whole":2.0})");
  ASSERT_TRUE(json.Ok()) << json.Error();
  EXPECT_TRUE((*json)["big"].IsInt());
  // 9007199254740993 is 2^53 + 1, the first whole number that a double cannot hold. Through
  // AsFloat it reads as ...992, so an exact AsInt shows that the value was not kept as a double.
  EXPECT_EQ((*json)["big"].AsInt(), 9007199254740993LL);
  EXPECT_EQ((*json)["min"].AsInt(), INT64_MIN);
  EXPECT_EQ((*json)["max"].AsInt(), INT64_MAX);
  EXPECT_FALSE((*json)["f"].IsInt());
  EXPECT_DOUBLE_EQ((*json)["f"].AsFloat(), 1.5);
  // A float is not cut down to 1: AsInt gives the fallback instead.
  EXPECT_EQ((*json)["f"].AsInt(-1), -1);
  EXPECT_DOUBLE_EQ((*json)["big"].AsFloat(), 9007199254740992.0);
  // The whole float is written as 2.0, not 2, so it is still a float when read again.
  EXPECT_EQ(json->Dump(),
            R"({"big":9007199254740993,"min":-9223372036854775808,"max":9223372036854775807,"f":1.5,"whole":2.0})");
  EXPECT_EQ(Json(int64_t{636000000000000000}).Dump(), "636000000000000000");
}

TEST(Json, EscapesEverythingOutsidePrintableAsciiInLowerCaseHex) {
  const struct {
    std::string text;
    const char* written;
  } cases[] = {
      {"plain \"quoted\" back\\slash /", R"("plain \"quoted\" back\\slash /")"},
      {"\n\t\r\b\f", R"("\u000a\u0009\u000d\u0008\u000c")"},
      {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
      {"\xc3\xa9\xe2\x82\xac", R"("\u00e9\u20ac")"},  // é €
      {"\xf0\x9f\x9a\x97", R"("\ud83d\ude97")"},      // a car, beyond the first plane
      {"\\n is not a newline", R"("\\n is not a newline")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Json(c.text).Dump(), c.written);
    Result<Json> back = Json::Parse(c.written);
    ASSERT_TRUE(back.Ok()) << c.written;
    EXPECT_EQ(back->AsString(), c.text);
  }
}

TEST(Json, TellsAbsentMembersFromNullOnes) {
  Result<Json> json = Json::Parse(R"({"name":null,"list":[null]})");
  ASSERT_TRUE(json.Ok());
  ASSERT_NE(json->Find("name"), nullptr);
  EXPECT_TRUE(json->Find("name")->IsNull());
  EXPECT_EQ(json->Find("missing"), nullptr);
  EXPECT_TRUE(json->Contains("name"));
  EXPECT_FALSE(json->Contains("missing"));
  // Chained look-ups through absent members read as null without failing.
  EXPECT_EQ((*json)["missing"]["deeper"].AsString("fallback"), "fallback");
  EXPECT_EQ((*json)["list"].Size(), 1u);
  EXPECT_TRUE((*json)["list"][0].IsNull());
  // An index past the end reads as null, just like the real null at index 0, so only Size tells
  // the two apart.
  EXPECT_TRUE((*json)["list"][5].IsNull());
  EXPECT_TRUE(json->Erase("name"));
  EXPECT_FALSE(json->Contains("name"));
}

TEST(Json, ReportsParseErrorsWithTheirPlace) {
  for (const char* bad : {"", "{", R"({"a":})", "[1,2", "{\"a\":1}x", "nul", "{'a':1}"}) {
    Result<Json> json = Json::Parse(bad);
    EXPECT_FALSE(json.Ok()) << bad;
  }
  Result<Json> json = Json::Parse("{\n  \"a\": 1,\n  \"b\": ]\n}");
  ASSERT_FALSE(json.Ok());
  // The stray bracket stands on the third line of the text, and the message must count lines from
  // 1 to say so.
  EXPECT_NE(json.Error().find("line 3"), std::string::npos) << json.Error();
  // These brackets are balanced and the text is well formed, so the refusal comes from a limit on
  // nesting depth.
  EXPECT_FALSE(Json::Parse(std::string(10000, '[') + std::string(10000, ']')).Ok());
}

}  // namespace
}  // namespace engine
