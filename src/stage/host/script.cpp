/*
 * Turns script text into checked actions, and formats texts and numbers for output. parse_script
 * cuts the text into lines and gives each to parse_script_line, which trims it, splits it into
 * tokens and checks the arguments that its action needs. Nothing is carried out here: the result
 * is a list of parsed lines, plus the first error if there was one. Quoting matters throughout,
 * because a quoted token is never read as a number or as an action.
 */
#include "stage/host/script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace stage {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

struct Token {
  std::string value;
  // Tells "10" in quotes, which is a text, from a bare 10, which can be a number.
  bool quoted = false;
};

// Splits a line into bare words and quoted texts; false with a message on a bad quote.
bool tokenize(std::string_view s, std::vector<Token>& out, std::string& error) {
  size_t i = 0;
  while (true) {
    while (i < s.size() && blank(s[i])) ++i;
    if (i >= s.size()) return true;
    Token t;
    if (s[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < s.size()) {
        const char c = s[i++];
        if (c == '"') { closed = true; break; }
        if (c != '\\') { t.value += c; continue; }
        // A backslash as the last character leaves closed false, so the line is reported as an
        // unclosed text and not as an unknown escape.
        if (i >= s.size()) break;
        const char e = s[i++];
        if (e == '\\') t.value += '\\';
        else if (e == '"') t.value += '"';
        else if (e == 'n') t.value += '\n';
        else {
          error = std::string("unknown escape \\") + e + " (only \\\\, \\\" and \\n)";
          return false;
        }
      }
      if (!closed) {
        error = "the quoted text is not closed";
        return false;
      }
      // Refuses input such as "a"b, which would otherwise split into two tokens with no space
      // between them.
      if (i < s.size() && !blank(s[i])) {
        error = "a quoted text must be followed by a space or the end of the line";
        return false;
      }
    } else {
      while (i < s.size() && !blank(s[i])) {
        if (s[i] == '"') {
          error = "a quote inside a word";
          return false;
        }
        t.value += s[i++];
      }
    }
    out.push_back(std::move(t));
  }
}

bool to_number(const Token& t, double& value) {
  if (t.quoted || t.value.empty()) return false;
  char* end = nullptr;
  value = std::strtod(t.value.c_str(), &end);
  // The whole word has to be used up, so 12px is refused. The finite check turns away inf, nan and
  // overflowing values such as 1e999, all of which strtod accepts.
  return end == t.value.c_str() + t.value.size() && std::isfinite(value);
}

bool plain_png_name(const std::string& name) {
  // The size check refuses a bare ".png", and the front check refuses hidden names and "..".
  if (name.size() <= 4 || name.front() == '.') return false;
  // Read as unsigned so that the bytes of non-ASCII UTF-8 letters are not negative and taken for
  // control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == '/' || c == '\\' || c == ':') return false;
  return name.compare(name.size() - 4, 4, ".png") == 0;
}

}  // namespace

std::optional<Orientation> orientation_from_name(std::string_view name) {
  for (Orientation o : {Orientation::portrait, Orientation::portrait_upside_down, Orientation::landscape_left,
                        Orientation::landscape_right, Orientation::face_up, Orientation::face_down})
    if (name == orientation_name(o)) return o;
  return std::nullopt;
}

// An empty result has two meanings, told apart by error: left empty, the line was blank or a
// comment; filled in, the line is faulty.
std::optional<Script_Line> parse_script_line(std::string_view raw, int number, std::string& error) {
  error.clear();
  const std::string_view s = trim(raw);
  if (s.empty() || s.front() == '#') return std::nullopt;
  std::vector<Token> tokens;
  if (!tokenize(s, tokens, error)) return std::nullopt;

  Script_Line line;
  line.number = number;
  line.source = std::string(s);
  // There is at least one token here, because the trimmed line is not empty.
  const Token& head = tokens.front();
  const std::string& verb = head.value;
  const size_t args = tokens.size() - 1;
  auto fail = [&](std::string message) -> std::optional<Script_Line> {
    error = std::move(message);
    return std::nullopt;
  };
  // Succeeds only with exactly count bare numbers. A failure can leave some values in
  // line.numbers, so callers must give up on the line when this returns false.
  auto numbers = [&](size_t count) -> bool {
    if (args != count) return false;
    for (size_t i = 1; i <= count; ++i) {
      double v = 0;
      if (!to_number(tokens[i], v)) return false;
      line.numbers.push_back(v);
    }
    return true;
  };
  auto one_text = [&](Script_Verb v, const char* usage) -> std::optional<Script_Line> {
    if (args != 1 || !tokens[1].quoted) return fail(std::string("expected ") + usage);
    line.verb = v;
    line.text = tokens[1].value;
    return line;
  };

  if (head.quoted) return fail("a line starts with an action, not a quoted text");
  if (verb == "wait") {
    // numbers(1) has to come first: it guarantees that numbers[0] exists before the sign is
    // tested.
    if (!numbers(1) || line.numbers[0] < 0) return fail("expected wait MS (a time of zero or more)");
    line.verb = Script_Verb::wait;
    return line;
  }
  if (verb == "tap") {
    // One quoted argument selects the text form. Anything else must be two bare numbers, so tap
    // "10" "20" is an error.
    if (args == 1 && tokens[1].quoted) return one_text(Script_Verb::tap_text, "tap \"TEXT\"");
    if (!numbers(2)) return fail("expected tap \"TEXT\" or tap X Y");
    line.verb = Script_Verb::tap_point;
    return line;
  }
  if (verb == "drag") {
    if (!numbers(5) || line.numbers[4] < 0) return fail("expected drag X1 Y1 X2 Y2 MS");
    line.verb = Script_Verb::drag;
    return line;
  }
  if (verb == "key") {
    if (args != 1 || tokens[1].value.empty()) return fail("expected key NAME");
    line.verb = Script_Verb::key;
    line.text = tokens[1].value;
    return line;
  }
  if (verb == "rotate") {
    if (args != 1) return fail("expected rotate ORIENTATION");
    auto o = orientation_from_name(tokens[1].value);
    if (!o)
      return fail("unknown orientation \"" + tokens[1].value +
                  "\" (portrait, portraitUpsideDown, landscapeLeft, landscapeRight, faceUp, faceDown)");
    line.verb = Script_Verb::rotate;
    line.orientation = *o;
    return line;
  }
  if (verb == "type") return one_text(Script_Verb::type, "type \"TEXT\"");
  if (verb == "expect") return one_text(Script_Verb::expect, "expect \"TEXT\"");
  if (verb == "expect-not") return one_text(Script_Verb::expect_not, "expect-not \"TEXT\"");
  if (verb == "shot") {
    if (args != 1 || !plain_png_name(tokens[1].value))
      return fail("expected shot NAME.png (a plain file name, no folders)");
    line.verb = Script_Verb::shot;
    line.text = tokens[1].value;
    return line;
  }
  if (verb == "dump") {
    if (args != 0) return fail("dump takes nothing");
    line.verb = Script_Verb::dump;
    return line;
  }
  return fail("unknown action \"" + verb + "\"");
}

Parsed_Script parse_script(std::string_view text) {
  Parsed_Script out;
  int number = 0;
  size_t start = 0;
  // The test includes start == size so that empty text and the empty line after a final line break
  // still pass through once; both add nothing.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // Blank and comment lines count too, so the numbers match those in an editor.
    ++number;
    const std::string_view raw = text.substr(start, end - start);
    std::string error;
    auto line = parse_script_line(raw, number, error);
    if (line) {
      out.lines.push_back(std::move(*line));
    } else if (!error.empty()) {
      out.error = Script_Error{number, std::string(trim(raw)), error};
      // Stops at the first faulty line; the lines parsed before it stay in the result beside the
      // error.
      return out;
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return out;
}

// Writes the same three escapes that tokenize reads, so a text from a dump can be pasted into a
// script line and comes back unchanged.
std::string quote_text(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '"') out += "\\\"";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out + "\"";
}

std::string format_number(double value) {
  // Rounds to two decimals: 12.504 gives "12.50" and ends as "12.5", while -0.001 rounds to
  // negative zero and ends as "0".
  double r = std::round(value * 100) / 100;
  if (r == 0) r = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", r);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  // The point also stops the loop above from eating whole zeros: "100.00" becomes "100." and then
  // "100".
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace stage
