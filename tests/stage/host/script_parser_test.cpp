/*
 * Feeds script text to the parser and compares what comes back with what is expected. Most tests
 * are tables: good lines must yield a verb with its arguments, malformed ones no result and a
 * reason in the error string. Whole scripts go through parse_script, where line numbers and the
 * choice of the first bad line matter. The last two tests turn to the writers, quote_text and
 * format_number; quoted text goes back through parse_script_line, so writer and reader have to
 * agree on the escapes.
 */
#include <gtest/gtest.h>

#include "stage/host/script.h"

namespace stage {
namespace {

// Fields a verb does not use are listed empty and still compared, so an argument that strays into
// the wrong field fails the case.
struct Good_Case {
  const char* line;
  Script_Verb verb;
  std::string text;
  std::vector<double> numbers;
};

TEST(Script_Parser, ReadsEveryAction) {
  // The argument decides what tap means: a quoted text, even an empty one, gives tap_text, and two
  // numbers give tap_point. Numbers may carry a sign or an exponent, so 3e2 is expected as 300.
  const std::vector<Good_Case> cases = {
      {"wait 2000", Script_Verb::wait, "", {2000}},
      {"wait 0", Script_Verb::wait, "", {0}},
      {"  wait\t16.5  ", Script_Verb::wait, "", {16.5}},
      {"tap \"Results\"", Script_Verb::tap_text, "Results", {}},
      {"tap \"\"", Script_Verb::tap_text, "", {}},
      {"tap 160 240", Script_Verb::tap_point, "", {160, 240}},
      {"tap -10.5 3e2", Script_Verb::tap_point, "", {-10.5, 300}},
      {"drag 160 400 160 100 300", Script_Verb::drag, "", {160, 400, 160, 100, 300}},
      {"key back", Script_Verb::key, "back", {}},
      {"key deleteBack", Script_Verb::key, "deleteBack", {}},
      {"type \"12.5\"", Script_Verb::type, "12.5", {}},
      {"expect \"Ampacity\"", Script_Verb::expect, "Ampacity", {}},
      {"expect-not \"Please Try Again\"", Script_Verb::expect_not, "Please Try Again", {}},
      {"shot results.png", Script_Verb::shot, "results.png", {}},
      {"shot \"two words.png\"", Script_Verb::shot, "two words.png", {}},
      {"dump", Script_Verb::dump, "", {}},
      {"expect \"a \\\"quoted\\\" back\\\\slash\\nnext line\"", Script_Verb::expect,
       "a \"quoted\" back\\slash\nnext line", {}},
      {"expect \"⅜ ½ ¾ ¼ ² ³ ° ÷\"", Script_Verb::expect, "⅜ ½ ¾ ¼ ² ³ ° ÷", {}},
  };
  for (const auto& c : cases) {
    std::string error;
    auto line = parse_script_line(c.line, 7, error);
    // An assertion, since the checks below dereference the result.
    ASSERT_TRUE(line) << c.line << ": " << error;
    EXPECT_EQ(line->verb, c.verb) << c.line;
    EXPECT_EQ(line->text, c.text) << c.line;
    EXPECT_EQ(line->numbers, c.numbers) << c.line;
    EXPECT_EQ(line->number, 7);
    EXPECT_TRUE(error.empty());
  }
}

TEST(Script_Parser, ReadsOrientationsByTheirEventNames) {
  const std::vector<std::pair<const char*, Orientation>> cases = {
      {"rotate portrait", Orientation::portrait},
      {"rotate portraitUpsideDown", Orientation::portrait_upside_down},
      {"rotate landscapeLeft", Orientation::landscape_left},
      {"rotate landscapeRight", Orientation::landscape_right},
      {"rotate faceUp", Orientation::face_up},
      {"rotate faceDown", Orientation::face_down},
  };
  for (const auto& [text, o] : cases) {
    std::string error;
    auto line = parse_script_line(text, 1, error);
    ASSERT_TRUE(line) << text << ": " << error;
    EXPECT_EQ(line->verb, Script_Verb::rotate);
    EXPECT_EQ(line->orientation, o) << text;
  }
}

TEST(Script_Parser, RefusesMalformedLinesWithAReason) {
  const std::vector<const char*> bad = {
      "wait",                      // no time
      "wait -5",                   // negative time
      "wait soon",                 // not a number
      "wait 10 20",                // too many
      "wait nan",                  // not finite
      "tap",                       // nothing to tap
      "tap 10",                    // half a point
      "tap Results",               // texts are quoted
      "tap \"A\" \"B\"",           // two texts
      "tap \"open",                // unclosed quote
      "tap \"A\"B",                // text glued to a word
      "expect \"bad \\t escape\"",  // only \\, \" and \n
      "expect \"ends in backslash\\",
      "drag 1 2 3 4",              // no time
      "drag 1 2 3 4 -1",           // negative time
      "key",                       // no name
      "key a b",                   // two names
      "rotate sideways",           // unknown orientation
      "rotate",                    //
      "type hello",                // unquoted
      "shot",                      // no name
      "shot picture.jpg",          // only PNG
      "shot ../escape.png",        // no folders
      "shot sub/dir.png",          //
      "shot .png",                 // no name before the extension
      "shot .hidden.png",          //
      "dump now",                  // takes nothing
      "jump 10",                   // unknown action
      "\"tap\" 1 2",               // an action is a word
      "Wait 10",                   // actions are lower case
  };
  for (const char* text : bad) {
    // Fresh for each line, or a reason left by an earlier one would satisfy the check below.
    std::string error;
    EXPECT_FALSE(parse_script_line(text, 1, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(Script_Parser, SkipsBlankAndCommentLinesAndNamesTheFirstBadLine) {
  const auto ok = parse_script("# start\n\nwait 100\r\n   \n  # indented comment\ntap 1 2\n");
  ASSERT_FALSE(ok.error);
  ASSERT_EQ(ok.lines.size(), 2u);
  EXPECT_EQ(ok.lines[0].number, 3);
  EXPECT_EQ(ok.lines[0].source, "wait 100");
  EXPECT_EQ(ok.lines[1].number, 6);

  const auto bad = parse_script("wait 100\nexpect \"A\"\nrotate upside\nfly away\n");
  ASSERT_TRUE(bad.error);
  EXPECT_EQ(bad.error->line, 3);
  EXPECT_EQ(bad.error->source, "rotate upside");
  EXPECT_NE(bad.error->message.find("upside"), std::string::npos);

  // An empty script is valid: no lines and no error.
  EXPECT_TRUE(parse_script("").lines.empty());
  EXPECT_FALSE(parse_script("").error);
}

TEST(Script_Parser, QuotingRoundTripsThroughTheParser) {
  // Two of these depend on backslashes being escaped: the one ending the path would otherwise
  // escape the closing quote, and the one before n would be read back as a line break.
  const std::vector<std::string> texts = {"plain", "", "say \"hi\"", "C:\\path\\", "two\nlines", "\\n is not a break",
                                          "°F ÷ ²"};
  for (const auto& t : texts) {
    std::string error;
    auto line = parse_script_line("expect " + quote_text(t), 1, error);
    ASSERT_TRUE(line) << quote_text(t) << ": " << error;
    EXPECT_EQ(line->text, t);
  }
  // The round trip would accept any form the parser can undo, so this fixes the exact output.
  EXPECT_EQ(quote_text("a\\b\"c\nd"), "\"a\\\\b\\\"c\\nd\"");
}

TEST(Script_Parser, NumbersAreWrittenWithAtMostTwoDecimals) {
  // 57.195001 rounds to 57.20 and is written without the trailing zero. A value that rounds to
  // zero loses its minus sign, and a million is written without an exponent.
  const std::vector<std::pair<double, std::string>> cases = {
      {0, "0"},        {160, "160"},     {57.19, "57.19"}, {57.1949, "57.19"}, {57.195001, "57.2"},
      {-0.001, "0"},   {-12.5, "-12.5"}, {0.1, "0.1"},     {1e6, "1000000"},   {2.999, "3"},
  };
  for (const auto& [v, s] : cases) EXPECT_EQ(format_number(v), s) << v;
}

}  // namespace
}  // namespace stage
