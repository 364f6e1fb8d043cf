/*
 * Checks text fields at two levels: line breaking on its own, through the static Wrap with
 * characters of a fixed width, and whole fields in a test world. The whole-field tests build a
 * node, set the field's members and call ApplyParameters, or step the world so that a dynamic
 * field notices a new text by itself. What the field did is then read from its mesh, its text
 * object, its bounds or the button around it. Lengths are in world units, 100 design pixels each,
 * unless a scaled node says otherwise.
 */
#include "engine/physics/physics_2d.h"
#include "engine/render/font.h"
#include "engine/render/sprite.h"
#include "engine/render/text_mesh.h"
#include "ui_fixture.h"

namespace ui_testing {
namespace {

// With every character one unit wide, `width` is simply the number of characters a line may hold.
// `word` is a second buffer that Wrap asks for; its content is not looked at here.
std::string Wrapped(std::string_view text, float width) {
  std::u32string source = engine::DecodeUtf8(text), out, word;
  // Every character one unit wide.
  UITextField::Wrap(
      source, width, [](char32_t) { return 1.0f; }, out, word);
  std::string result;
  // The cast narrows each code point to one byte, which is exact only for ASCII, so the cases must
  // stay within ASCII.
  for (char32_t c : out) result.push_back(static_cast<char>(c));
  return result;
}

TEST(TextFieldWrap, BreaksAfterLineEndingsDropsTheSpaceBeforeABreakAndKeepsBlankLines) {
  // The widths sit close to the breaks. "hello world" has 11 characters against 10, so it breaks;
  // "stop." fills its 5 exactly and still fits, which sends "go" to the next line. At width 2 each
  // letter and its ending just fill a line. "extraordinary" has 13 characters against 6 and is
  // kept whole, as a word is never cut in these cases.
  struct Case {
    const char* text;
    float width;
    const char* expected;
  } cases[] = {
      {"fits on one", 20, "fits on one"},
      {"hello world", 10, "hello\nworld"},            // no trailing space, no leading one
      {"one two three", 8, "one two\nthree"},         // the space that would pass the edge is dropped
      {"stop.go", 5, "stop.\ngo"},                    // the ending stays on the first line
      {"a,b;c:d-e\tf", 2, "a,\nb;\nc:\nd-\ne\t\nf"},  // every ending character
      {"extraordinary word", 6, "extraordinary\nword"},
      {"first\n\nafter the gap", 20, "first\n\nafter the gap"},
      {"\nlead", 10, "\nlead"},
      {"two blank\n\n\nlines", 20, "two blank\n\n\nlines"},
  };
  for (const Case& each : cases) EXPECT_EQ(Wrapped(each.text, each.width), each.expected) << each.text;
}

class TextField : public UITest {
 protected:
  // Makes a field ready for a test: the manager first, then a node on the UI layer. Without
  // `withFont` the font stays unset, which is the case the empty-box test needs. The node owns the
  // field, so the returned pointer ends with the node.
  UITextField* Field(const std::string& text, engine::Node* parent = nullptr, bool withFont = true) {
    Manager();
    engine::Node* node = world->CreateNode("Field", parent);
    // Kept inactive until the font, text and size are in place, so the field does not become
    // active half set up.
    node->SetActive(false);
    node->SetLayer(kUILayer);
    auto* field = node->Add<UITextField>();
    if (withFont) field->font = world->Assets().Load<engine::Font>("fonts/text.ttf");
    field->text = text;
    field->size = 20;
    field->scaling = 1;
    node->SetActive(true);
    return field;
  }
};

// The text object sits at the point of the box that the alignment names: a 4 by 1 box aligned to
// the upper right puts it at (4, 1), and the lower left with a zero pivot puts it at the origin.
// Fitting may lower the character size but must not raise it.
TEST_F(TextField, AnchorsTheTextToTheBoxAndFitsItByShrinkingOnly) {
  UITextField* field = Field("Score");
  field->width = 4;
  field->height = 1;
  field->alignment = static_cast<int>(engine::TextAnchor::UpperRight);
  field->ApplyParameters();
  EXPECT_EQ(field->TextObject()->LocalPosition(), Vec3(4, 1, 0));
  field->alignment = static_cast<int>(engine::TextAnchor::LowerLeft);
  field->pivot = Vec2(0, 0);
  field->ApplyParameters();
  EXPECT_EQ(field->TextObject()->LocalPosition(), Vec3(0, 0, 0));
  EXPECT_NEAR(field->Mesh()->characterSize, 0.2f, 1e-6f) << "20 design pixels at 100 a unit";

  field->scaleToFit = true;
  field->ApplyParameters();
  EXPECT_NEAR(field->Mesh()->characterSize, 0.2f, 1e-6f) << "a small text keeps its size";
  // Measured while the text still has its full size of 0.2, so it is the width without any
  // shrinking. Half of that as the field's width must therefore halve the character size to 0.1.
  const float natural = field->Mesh()->LocalBounds().Size().x;
  field->width = natural / 2;
  field->ApplyParameters();
  EXPECT_NEAR(field->Mesh()->characterSize, 0.1f, 1e-3f);
  EXPECT_LE(field->Mesh()->LocalBounds().Size().x, field->width + 1e-4f);
}

// Colour markup is read only from a field that does not wrap; a wrapping field shows the tags as they are written.
TEST_F(TextField, MarkupIsReadExactlyWhenTheFieldDoesNotWrap) {
  UITextField* plain = Field("red");
  UITextField* marked = Field("<color=#ff0000>red</color>");
  // 50 units is far more than either text needs, so turning wrapping on later breaks no line and
  // the widths stay comparable.
  plain->width = marked->width = 50;
  plain->ApplyParameters();
  marked->ApplyParameters();
  const float word = plain->Mesh()->LocalBounds().Size().x;
  EXPECT_NEAR(marked->Mesh()->LocalBounds().Size().x, word, 1e-4f) << "the tags colour, they take no room";
  marked->wordWrap = true;
  marked->ApplyParameters();
  // Shown in full, the marked text is 26 characters against the 3 of "red", so more than three
  // times the width is a modest bound that does not depend on exact glyph widths.
  EXPECT_GT(marked->Mesh()->LocalBounds().Size().x, 3 * word) << "wrapping: the tags are shown";
}

// A label is laid out when its text changes, but stays on its field whenever the field moves: a page sliding in,
// a scroller dragging its rows, a popup's panel bouncing. It hides with the field and goes with it.
TEST_F(TextField, ALabelStaysOnItsFieldAsItsPanelMovesAndHidesAndGoesWithIt) {
  engine::Node* panel = world->CreateNode("Panel");
  UITextField* field = Field("Play", panel);
  // A centred text in a box 2 units wide has its middle at x = 1, which is the value checked
  // before the panel moves.
  field->width = 2;
  field->alignment = static_cast<int>(engine::TextAnchor::MiddleCenter);
  field->ApplyParameters();
  world.Step();
  const Vec3 centre = field->GetRendererBounds().Center();
  EXPECT_NEAR(centre.x, 1, 1e-3f);

  // A point at x = 1 on the panel ends at 3 + 2 * 1 = 5 after this move and scaling.
  // ApplyParameters is not called again, so the label has to follow through its place in the node
  // tree.
  panel->SetPosition(Vec3(3, -1, 0));
  panel->SetLocalScale(Vec3(2));
  world.Step();
  const Vec3 moved = field->GetRendererBounds().Center();
  EXPECT_NEAR(moved.x, 3 + 2 * centre.x, 1e-3f) << "not laid out again, and still on its field";
  EXPECT_NEAR(moved.y, -1 + 2 * centre.y, 1e-3f);
  EXPECT_EQ(field->TextObject()->LossyScale(), Vec3(2));

  panel->SetActive(false);
  EXPECT_FALSE(field->TextObject()->ActiveInHierarchy());
  panel->SetActive(true);
  EXPECT_TRUE(field->TextObject()->ActiveInHierarchy());
  // Held through a Ref because the field goes with the panel and can't be asked afterwards; the
  // Ref reads as null once its node is destroyed.
  const engine::Ref<engine::Node> text = field->TextObject();
  world->DestroyNow(panel);
  EXPECT_EQ(text.Get(), nullptr);
}

TEST_F(TextField, WithoutAFontItDrawsNothingAndReportsAnEmptyBoxAtItsPosition) {
  engine::Node* holder = world->CreateNode("Holder");
  holder->SetPosition(Vec3(1, 2, 0));
  UITextField* field = Field("nothing", holder, false);
  // Wrapping, fitting and button resizing are all switched on, so each of them has to cope with a
  // missing font.
  field->wordWrap = true;
  field->scaleToFit = true;
  field->resizeButton = true;
  field->ApplyParameters();
  world.Step();
  EXPECT_EQ(field->TextObject(), nullptr);
  const UIRect bounds = field->GetTextBounds();
  // Both corners are the holder's position (1, 2), so the rectangle has a place but no extent.
  EXPECT_EQ(bounds, (UIRect{1, 2, 1, 2}));
  EXPECT_TRUE(field->GetRendererBounds().Contains(Vec3(1, 2, 0)));
  EXPECT_EQ(field->GetTextSize(), Vec2(0));
}

TEST_F(TextField, ADynamicFieldWrapsAChangedTextAndResizesItsButtonAroundIt) {
  UIButton* button = AddButton("Button", Vec2(480, 320), Vec2(100, 60));
  button->minSize = Vec2(0, 88);
  button->resizeOffset = engine::Vec4(10, 10, 0, 0);
  engine::Node* face = world->CreateNode("Face", button->GetNode());
  // At a scale of 0.01 the panel's own width and height count pixels, while the collider counts
  // units. That is where the factor 100 in the size checks comes from.
  face->SetLocalScale(Vec3(0.01f));
  auto* panel = face->Add<UINineSlice>();
  panel->sprite = world->Assets().Load<engine::Sprite>("sprites/ui.json#button_green");
  ASSERT_TRUE(panel->sprite);
  UITextField* field = Field("GO", button->GetNode());
  field->dynamic = true;
  field->wordWrap = true;
  // Wide enough that both "GO" and the longer text stay on one line, so the growth checked below
  // is in width.
  field->width = 100;
  field->alignment = static_cast<int>(engine::TextAnchor::MiddleCenter);
  field->pivot = Vec2(50, 0.5f);
  field->resizeButton = true;
  field->onResize.AddTarget(journal->GetNode(), "Changed");
  field->ApplyParameters();
  // Take also empties the journal, so the later check can only be met by a resize that the second
  // text caused.
  ASSERT_FALSE(journal->Take().empty());
  auto* box = button->GetNode()->Get<engine::BoxCollider2D>();
  const float shortWidth = box->Size().x;
  // One line of size 20 is lower than the minimum of 88 pixels, so the minimum decides: 88 / 100 =
  // 0.88 units.
  EXPECT_NEAR(box->Size().y, 0.88f, 1e-4f) << "never below the button's minimum size";

  field->text = "GO FASTER NOW";
  // No ApplyParameters here: a dynamic field must find the changed text during the step, lay it
  // out and resize the button.
  world.Step();
  EXPECT_EQ(field->ShownText(), "GO FASTER NOW");
  EXPECT_GT(box->Size().x, shortWidth + 1);
  EXPECT_NEAR(panel->width, box->Size().x * 100, 0.01f) << "the panel is drawn at 0.01 a pixel";
  EXPECT_NEAR(panel->height, box->Size().y * 100, 0.01f);
  // The collider is centred on the text, and the panel spans the same box.
  const engine::Bounds drawn = panel->GetBounds();
  // The collider's offset is local to the button, so it is turned into a world point before it is
  // compared with the panel's world bounds.
  EXPECT_NEAR(drawn.Center().x, button->GetNode()->TransformPoint(Vec3(box->Offset(), 0)).x, 1e-3f);
  EXPECT_FALSE(journal->Take().empty());

  // 0.7 units is 70 pixels, too narrow for "GO FASTER" in one line. The space becomes a break,
  // while the blank line already in the text must survive.
  field->width = 0.7f;
  field->text = "GO FASTER\n\nNOW";
  world.Step();
  EXPECT_EQ(field->ShownText(), "GO\nFASTER\n\nNOW");
}

}  // namespace
}  // namespace ui_testing
