/*
 * Checks the line numbers, error messages, attributes and text that XmlDocument gives for small
 * inline inputs whose expected values can be counted by hand. Parse and Load return a result
 * tested as a boolean: on success it leads through Root() to the elements, on failure Error()
 * holds the message.
 */
#include "engine/io/xml.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Lines of every element, whatever the line ends, comments and multi-line tags before them.
TEST(Xml, CountsLinesFromOneWhateverTheLineEnds) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    const std::string e = end;
    const std::string text = "<?xml version=\"1.0\"?>" + e + "<scene>" + e + "  <!-- a comment" + e + "  -->" + e +
                             "  <node name=\"a\"" + e + "        tag=\"b\"/>" + e + e + "  <node/>" + e + "</scene>";
    auto document = XmlDocument::Parse(text, "scenes/x.xml");
    ASSERT_TRUE(document) << document.Error();
    const XmlElement root = document->Root();
    EXPECT_EQ(root.Line(), 2);
    std::vector<int> lines;
    root.ForEachChild([&](const XmlElement& child) { lines.push_back(child.Line()); });
    EXPECT_THAT(lines, ElementsAre(5, 8));
    EXPECT_EQ(document->Where(root.FirstChild().NextSibling()), "scenes/x.xml:8");
  }
}

TEST(Xml, AnErrorNamesFileLineAndCause) {
  auto unclosed = XmlDocument::Parse("<scene>\n  <node>\n  </nod>\n</scene>\n", "scenes/bad.xml");
  ASSERT_FALSE(unclosed);
  EXPECT_THAT(unclosed.Error(), HasSubstr("scenes/bad.xml:3: "));
  EXPECT_THAT(unclosed.Error(), HasSubstr("mismatch"));

  auto empty = XmlDocument::Parse("", "scenes/empty.xml");
  ASSERT_FALSE(empty);
  EXPECT_THAT(empty.Error(), HasSubstr("scenes/empty.xml:1:"));

  auto absent = XmlDocument::Load("/nonexistent/folder/file.xml");
  ASSERT_FALSE(absent);
  EXPECT_THAT(absent.Error(), HasSubstr("/nonexistent/folder/file.xml"));
}

TEST(Xml, ReadsAttributesInOrderAndTextAroundComments) {
  auto document = XmlDocument::Parse(
      "<root a=\"1\" b=\"two &amp; three\"><x/>text <!-- c --> more<![CDATA[ <raw>]]></root>", "t.xml");
  ASSERT_TRUE(document) << document.Error();
  const XmlElement root = document->Root();
  std::vector<std::string> attributes;
  root.ForEachAttribute([&](std::string_view name, std::string_view value) {
    attributes.push_back(std::string(name) + "=" + std::string(value));
  });
  EXPECT_THAT(attributes, ElementsAre("a=1", "b=two & three"));
  EXPECT_EQ(root.Attribute("b"), "two & three");
  EXPECT_FALSE(root.Attribute("c"));
  // The pieces "text ", " more" and " <raw>" are joined untrimmed, so the spaces on both sides of
  // the comment remain.
  EXPECT_EQ(root.Text(), "text  more <raw>");
  EXPECT_EQ(root.Child("x").Tag(), "x");
  EXPECT_FALSE(root.Child("y"));
  // Text, comments and CDATA are not elements, so x has no next sibling.
  EXPECT_FALSE(root.FirstChild().NextSibling());
}

}  // namespace
}  // namespace engine
