/*
 * Checks the driver's script language at three points: script text is parsed into commands, a game
 * field is compared with the text a command carries, and a button name is resolved to one
 * reachable button. Parsing, comparing and finding each return a result that is tested for success
 * before its value or its Error() is read. No command is run here. The tests work on plain strings
 * and hand-made buttons and share no state, so they can run in any order.
 */
#include "driver/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace driver {
namespace {

TEST(DriverScript, ReadsEveryCommandWithItsLineAndArguments) {
  // The sample holds the line shapes that are easy to get wrong: a comment with an apostrophe in
  // it, a blank line, an indented command, a quoted value, a CRLF ending and a last line without a
  // newline.
  const auto script = ParseScript(
      "# A new player's first run\n"
      "\n"
      "until page == StartPage\n"
      "  until coins > 0 5\n"
      "expect popup != \"Save Me\"\n"
      "wait 0.5\n"
      "tap PlayButton\n"
      "tap 480 320\n"
      "swipe 100 300 400 300\n"
      "swipe 1 2 3 4 0.1\n"
      "key left\n"
      "hold x\n"
      "release back\n"
      "away 26\n"
      "shot reward.png\n"
      "state\r\n"
      "buttons\n"
      "stats\n"
      "autopilot careless\n"
      "play 2\n"
      "monkey 60\n"
      "play 1 Asia");
  ASSERT_TRUE(script) << script.Error();
  const std::vector<Command>& c = *script;
  // Of the 22 lines, the comment and the blank one yield no command, which leaves 20. It is an
  // ASSERT because the checks below index up to c[19].
  ASSERT_EQ(c.size(), 20u);

  EXPECT_EQ(c[0].kind, CommandKind::Until);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[0].word, "page");
  EXPECT_EQ(c[0].op, CompareOp::Equal);
  EXPECT_EQ(c[0].value, "StartPage");
  // No time-out was written, so the parser fills in the default; the next command gives 5 itself.
  EXPECT_EQ(c[0].numbers, std::vector<double>{kDefaultUntilSeconds});
  // The kept source text has lost its indent.
  EXPECT_EQ(c[1].source, "until coins > 0 5");
  EXPECT_EQ(c[1].numbers, std::vector<double>{5});
  EXPECT_EQ(c[2].kind, CommandKind::Expect);
  EXPECT_EQ(c[2].op, CompareOp::NotEqual);
  // The quotes keep the two words together as one value and are not part of it.
  EXPECT_EQ(c[2].value, "Save Me");
  EXPECT_EQ(c[3].numbers, std::vector<double>{0.5});
  EXPECT_EQ(c[4].kind, CommandKind::TapButton);
  EXPECT_EQ(c[4].word, "PlayButton");
  EXPECT_EQ(c[5].kind, CommandKind::TapAt);
  EXPECT_EQ(c[5].numbers, (std::vector<double>{480, 320}));
  // With four numbers the duration is appended as the fifth, so both forms of swipe end up with
  // five numbers.
  EXPECT_EQ(c[6].numbers, (std::vector<double>{100, 300, 400, 300, kDefaultSwipeSeconds}));
  EXPECT_EQ(c[7].numbers, (std::vector<double>{1, 2, 3, 4, 0.1}));
  EXPECT_EQ(c[8].kind, CommandKind::Key);
  EXPECT_EQ(c[9].kind, CommandKind::Hold);
  EXPECT_EQ(c[9].word, "x");
  EXPECT_EQ(c[10].kind, CommandKind::Release);
  EXPECT_EQ(c[11].numbers, std::vector<double>{26});
  EXPECT_EQ(c[12].word, "reward.png");
  // This line ended in CRLF, so the carriage return must not become part of the word.
  EXPECT_EQ(c[13].kind, CommandKind::State);
  EXPECT_EQ(c[16].word, "careless");
  EXPECT_EQ(c[17].numbers, std::vector<double>{2});
  EXPECT_EQ(c[18].kind, CommandKind::Monkey);
  EXPECT_EQ(c[18].line, 21);
  EXPECT_EQ(c[17].word, "");
  EXPECT_EQ(c[19].word, "Asia");
}

TEST(DriverScript, AMistakeNamesItsLineBeforeAnythingRuns) {
  // Each pair is a faulty line and a fragment that its error message must contain.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"fly 3", "unknown command"},
      {"wait", "usage: wait SECONDS"},
      {"wait soon", "\"soon\" is not a number"},
      {"wait -1", "must not be negative"},
      {"wait 1,5", "not a number"},
      {"until page = StartPage", "is not one of"},
      {"until page ==", "FIELD OP VALUE"},
      {"until coins > 0 later", "time-out"},
      {"expect coins > 0 5", "FIELD OP VALUE"},
      {"tap 1 2 3", "usage"},
      {"tap left 3", "not a number"},
      {"swipe 1 2 3", "usage"},
      {"swipe 1 2 3 4 0", "more than 0 seconds"},
      {"key space", "left, right, back or one letter"},
      {"key A", "one letter"},
      {"autopilot fast", "off, careless or good"},
      {"play 0", "1 or more"},
      {"play 1.5", "whole number"},
      {"play 1 Mars", "not a location"},
      {"play 1 Asia 2", "usage"},
      {"shot picture.jpg", ".png"},
      {"state now", "takes no arguments"},
      {"expect page == \"Start", "unclosed quote"},
      {"expect coins == noted*2", "sum of noted"},
      {"expect coins == noted+", "sum of noted"},
      {"expect coins == noted.", "sum of noted"},
      {"expect coins == noted+5x", "sum of noted"},
      {"note", "expected one field"},
      {"give gold 5", "coins, diamonds, spins or xp"},
      {"give coins", "usage"},
      {"give coins -5", "whole number, 0 or more"},
      {"give diamonds 2.5", "whole number, 0 or more"},
      {"touch press 1 2 3", "down, move or up"},
      {"touch down 1 2", "FINGER X Y"},
      {"touch up 1 200 300", "one finger"},
      {"touch down 10 1 2", "from 0 to 9"},
      {"touch move 1.5 1 2", "from 0 to 9"},
  };
  for (const auto& [line, why] : cases) {
    // The faulty line stands third, behind a valid command and a comment, so a parser that counted
    // commands instead of lines would report the wrong number.
    const auto script = ParseScript("state\n# comment\n" + line + "\nstate\n");
    ASSERT_FALSE(script) << line;
    EXPECT_EQ(script.Error().rfind("line 3: " + line, 0), 0u) << script.Error();
    EXPECT_NE(script.Error().find(why), std::string::npos) << script.Error();
  }
}

TEST(DriverScript, ComparesNumbersAsNumbers) {
  struct Case {
    app::FieldValue actual;
    CompareOp op;
    std::string expected;
    bool holds;
  };
  // 9007199254740993 is 2^53 + 1, which a double rounds to 9007199254740992. The pair of cases
  // with it therefore passes only if whole numbers are compared as integers. Text is compared as
  // text, so the string "10" differs from "10.0", while the integer 3 equals "3.0".
  const std::vector<Case> cases{
      {int64_t{10}, CompareOp::Greater, "9", true},
      {int64_t{10}, CompareOp::Greater, "10", false},
      {int64_t{10}, CompareOp::GreaterOrEqual, "10", true},
      {int64_t{10}, CompareOp::Less, "10.5", true},
      {int64_t{9007199254740993}, CompareOp::Equal, "9007199254740993", true},
      {int64_t{9007199254740993}, CompareOp::Equal, "9007199254740992", false},
      {int64_t{3}, CompareOp::Equal, "3.0", true},
      {0.25, CompareOp::LessOrEqual, "0.25", true},
      {0.25, CompareOp::NotEqual, "0.2", true},
      {-1.5, CompareOp::Less, "-1", true},
      {std::string("StartPage"), CompareOp::Equal, "StartPage", true},
      {std::string("StartPage"), CompareOp::NotEqual, "RewardPage", true},
      {std::string("10"), CompareOp::Equal, "10.0", false},
      {true, CompareOp::Equal, "true", true},
      {false, CompareOp::NotEqual, "true", true},
  };
  for (const Case& c : cases) {
    const auto result = CompareField(c.actual, c.op, c.expected);
    // The result itself tells whether the comparison made sense; the answer is the bool inside it,
    // checked next.
    ASSERT_TRUE(result) << app::FieldText(c.actual) << " " << OpText(c.op) << " " << c.expected << ": "
                        << result.Error();
    EXPECT_EQ(*result, c.holds) << app::FieldText(c.actual) << " " << OpText(c.op) << " " << c.expected;
  }
}

TEST(DriverScript, AComparisonOfTheWrongKindFailsInsteadOfReadingFalse) {
  // These test the result, not the answer inside: a comparison that worked and came out false
  // would still count as a success and fail the check.
  EXPECT_FALSE(CompareField(int64_t{3}, CompareOp::Equal, "three"));
  EXPECT_FALSE(CompareField(std::string("StartPage"), CompareOp::Less, "T"));
  EXPECT_FALSE(CompareField(true, CompareOp::Equal, "1"));
  EXPECT_FALSE(CompareField(true, CompareOp::Greater, "false"));
}

TEST(DriverScript, FindsTheOneButtonWhosePathEndsInTheName) {
  const std::vector<app::ReachableButton> buttons{
      {"/UI/StartPage/PlayButton", "Play", 400, 500, 160, 60},
      {"/UI/StartPage/Shop/BuyButton", "Buy", 10, 10, 50, 50},
      {"/UI/Garage/BuyButton", "Buy", 20, 20, 50, 50},
  };
  auto play = FindButton(buttons, "PlayButton");
  ASSERT_TRUE(play) << play.Error();
  EXPECT_EQ(play->label, "Play");
  // More of the path settles a name that two buttons share: only one of the two BuyButton paths
  // ends in Shop/BuyButton.
  EXPECT_TRUE(FindButton(buttons, "Shop/BuyButton"));
  EXPECT_TRUE(FindButton(buttons, "/UI/Garage/BuyButton"));

  // Two paths end in this name, so the search fails and lists both candidates, from which a script
  // writer can pick a longer name.
  const auto ambiguous = FindButton(buttons, "BuyButton");
  ASSERT_FALSE(ambiguous);
  EXPECT_NE(ambiguous.Error().find("/UI/Garage/BuyButton"), std::string::npos) << ambiguous.Error();
  EXPECT_NE(ambiguous.Error().find("/UI/StartPage/Shop/BuyButton"), std::string::npos) << ambiguous.Error();

  // Only whole names count: "Button" is no button's name.
  EXPECT_FALSE(FindButton(buttons, "Button"));
  const auto none = FindButton({}, "PlayButton");
  ASSERT_FALSE(none);
  EXPECT_NE(none.Error().find("no reachable button"), std::string::npos);
}

}  // namespace
}  // namespace driver
