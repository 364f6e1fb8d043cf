/*
 * Pins down what `XMLReader` keeps and drops of a short text, and how `XMLNode` and `XMLUtils`
 * turn the kept strings into typed values. The reader returns a root of its own, tagged "NONE",
 * with the document's element as its child, so tests go through `Top`.
 */
#include "game/core/xml/xml_reader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using KVX::XML::XMLNode;
using KVX::XML::XMLReader;
using KVX::XML::XMLUtils;

// The reference is good only while the root lives, so tests that read the element more than once
// keep the root in a variable.
const XMLNode& Top(const std::unique_ptr<XMLNode>& root) { return *root->children.at(0); }

TEST(XMLReader, TextAfterAChildElementIsLostAndSelfClosingChildrenStayEmpty) {
  const auto root = XMLReader().read("<?xml version=\"1.0\"?><a x=\"1\"><b/>t</a>");
  ASSERT_EQ(root->tagName, "NONE");
  // The XML declaration leaves no node behind.
  ASSERT_EQ(root->children.size(), 1u);
  const XMLNode& a = Top(root);
  EXPECT_EQ(a.GetAttributeAsString("x"), "1");
  ASSERT_EQ(a.children.size(), 1u);
  EXPECT_EQ(a.children[0]->tagName, "b");
  EXPECT_EQ(a.innerText, "");
}

TEST(XMLReader, InnerTextIsRawAndCdataKeepsItsMarkersInTheText) {
  EXPECT_EQ(Top(XMLReader().read("<a>hello world</a>")).innerText, "hello world");
  const auto spaced = XMLReader().read("<a> 12 </a>");
  EXPECT_EQ(Top(spaced).innerText, " 12 ");
  EXPECT_EQ(XMLUtils::ParseInt(&Top(spaced)), 12);
  const auto cdata = XMLReader().read("<a><![CDATA[x < y]]></a>");
  EXPECT_EQ(Top(cdata).cdata, "x < y");
  EXPECT_EQ(Top(cdata).innerText, "<![CDATA[x < y]]>");
}

TEST(XMLReader, CommentsAreSkippedAndOnlyDoubleQuotedAttributesWithoutSpacesCount) {
  const auto commented = XMLReader().read("<a><!-- 1 > 0 --><b/></a>");
  ASSERT_EQ(Top(commented).children.size(), 1u);
  EXPECT_EQ(Top(commented).children[0]->tagName, "b");
  // An attribute in a form the reader does not take is simply absent; no error is raised.
  EXPECT_FALSE(Top(XMLReader().read("<a x='1'/>")).HasAttribute("x"));
  EXPECT_FALSE(Top(XMLReader().read("<a x =\"1\"/>")).HasAttribute("x"));
}

TEST(XMLReader, TypedGettersFollowTheInvariantFormat) {
  const auto root = XMLReader().read("<a t=\"TRUE\" y=\"yes\" v=\"1,2\" f=\"1,5\" n=\"-3\" e=\"2.5e1\"/>");
  const XMLNode& a = Top(root);
  EXPECT_TRUE(a.GetAttributeAsBool("t"));
  // The default stands in for a missing attribute, not for a value that cannot be read as true.
  EXPECT_FALSE(a.GetAttributeAsBool("y", true));
  EXPECT_TRUE(a.GetAttributeAsBool("missing", true));
  EXPECT_EQ(a.GetAttributeAsVector3("v"), KVX::Math::KVXVector3(1, 2, 0));
  EXPECT_EQ(a.GetAttributeAsFloat("f"), 15) << "',' is a thousands separator";
  EXPECT_EQ(a.GetAttributeAsFloat("e"), 25);
  EXPECT_EQ(a.GetAttributeAsInt("n"), -3);
  // NaN is unequal even to itself, so it needs `isnan`.
  EXPECT_TRUE(std::isnan(a.GetAttributeAsFloat("missing")));
}

TEST(XMLReader, MalformedInputReturnsWhatWasBuilt) {
  // The text breaks off inside `<c`; `a` and `b` are kept although neither is closed.
  const auto root = XMLReader().read("<a><b x=\"1\"><c");
  ASSERT_EQ(root->children.size(), 1u);
  EXPECT_EQ(Top(root).children.at(0)->GetAttributeAsInt("x"), 1);
  const auto list = XMLReader().read("<l>0.5,1.5,2</l>");
  EXPECT_EQ(XMLUtils::ParseFloatArray(&Top(list)), (std::vector<float>{0.5f, 1.5f, 2}));
}

}  // namespace
