#pragma once
// Scripts of user actions for the headless host, one action a line:
//
//   wait MS                  tap "TEXT" | tap X Y        drag X1 Y1 X2 Y2 MS
//   key NAME                 rotate ORIENTATION          type "TEXT"
//   expect "TEXT"            expect-not "TEXT"           shot NAME.png
//   dump
//
// Coordinates are content units, times milliseconds. Inside quotes a backslash, a
// double quote and a line break are written \\, \" and \n. Blank lines and lines
// starting with # are skipped. Parsing is pure: nothing here touches a stage.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/core/content.h"

namespace stage {

enum class Script_Verb { wait, tap_text, tap_point, drag, key, rotate, type, expect, expect_not, shot, dump };

struct Script_Line {
  int number = 0;       // 1-based line of the script
  std::string source;   // the line as written, without surrounding blanks
  Script_Verb verb = Script_Verb::dump;
  std::string text;     // tap/type/expect/expect-not: the text; key: the name; shot: the file name
  std::vector<double> numbers;  // wait: ms; tap: x y; drag: x1 y1 x2 y2 ms
  Orientation orientation = Orientation::portrait;
};

struct Script_Error {
  int line = 0;
  std::string source;
  std::string message;
};

struct Parsed_Script {
  std::vector<Script_Line> lines;
  std::optional<Script_Error> error;  // the first line that could not be read
};

// One line; nothing (and no error) for a blank or comment line.
std::optional<Script_Line> parse_script_line(std::string_view line, int number, std::string& error);
Parsed_Script parse_script(std::string_view text);

// TEXT in double quotes with \\, \" and \n escaped, as scripts and dumps write it.
std::string quote_text(std::string_view text);

// A number as dumps write it: at most two decimals, no trailing zeros ("160", "57.19").
std::string format_number(double value);

// The orientation named as events name it ("portrait", "landscapeLeft", ...).
std::optional<Orientation> orientation_from_name(std::string_view name);

}  // namespace stage
