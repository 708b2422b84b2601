/*
 * Turns parsed script lines into host calls: a case that can fail leaves its reason in a string,
 * which one shared check after the switch reports with the script's name and line.
 */
#include "stage/host/script_driver.h"

namespace stage {

int run_script(Headless_Host& host, const Parsed_Script& script, const Script_Run& run, std::ostream& out,
               std::ostream& err) {
  if (script.error) {
    err << run.name << ":" << script.error->line << ": " << script.error->source << ": " << script.error->message
        << "\n";
    return 1;
  }
  auto ended_at = [&](const std::string& where) {
    out << "The app ended itself " << where << "; the script stops here.\n";
    return 0;
  };
  // The loop looks for an ended app only after a line has run, so this keeps the first line from
  // acting on one.
  if (host.ended()) return ended_at("before the script began");

  for (const Script_Line& line : script.lines) {
    std::string failure;
    switch (line.verb) {
      case Script_Verb::wait:
        // Indexed unchecked: the parser must have supplied one number here, two for a tap, five
        // for a drag.
        host.advance(line.numbers[0]);
        break;
      case Script_Verb::tap_text:
        if (!host.tap_text(line.text)) failure = "no visible text reads " + quote_text(line.text);
        break;
      case Script_Verb::tap_point:
        host.tap(static_cast<float>(line.numbers[0]), static_cast<float>(line.numbers[1]));
        break;
      case Script_Verb::drag:
        host.drag(static_cast<float>(line.numbers[0]), static_cast<float>(line.numbers[1]),
                  static_cast<float>(line.numbers[2]), static_cast<float>(line.numbers[3]), line.numbers[4]);
        break;
      case Script_Verb::key:
        host.key(line.text);
        break;
      case Script_Verb::rotate:
        host.rotate(line.orientation);
        break;
      case Script_Verb::type:
        if (!host.type(line.text)) failure = "no text field has the keyboard";
        break;
      case Script_Verb::expect:
        if (!host.text_visible(line.text)) failure = "no visible text reads " + quote_text(line.text);
        break;
      case Script_Verb::expect_not:
        if (host.text_visible(line.text)) failure = "a visible text reads " + quote_text(line.text);
        break;
      case Script_Verb::shot: {
        const auto path = run.shots_dir / line.text;
        if (!host.screenshot(path)) failure = "could not write " + path.string();
        break;
      }
      case Script_Verb::dump:
        // Flushed at once, so the dump is out before a later failure goes to the other stream.
        out << host.dump() << std::flush;
        break;
    }
    // Tested before the app's end: a line that fails and also ends the app gives 1, not 0.
    if (!failure.empty()) {
      err << run.name << ":" << line.number << ": " << line.source << ": " << failure << "\n";
      return 1;
    }
    if (host.ended()) return ended_at("at line " + std::to_string(line.number) + " (" + line.source + ")");
  }
  return 0;
}

}  // namespace stage
