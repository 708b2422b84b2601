/*
 * Turns a command line into a running application, in the simulator window or on the headless host
 * under a script. run_host hands the arguments to parse_host_args, which gives back filled options
 * or leaves a message in its error string; that message goes out with the usage text and exit code
 * 2. From the options it then fills the structure that the chosen host takes, so nothing later
 * looks at the raw arguments. For a headless run the script is read and parsed first, because the
 * application is started only when the script parsed.
 */
#include "stage/desktop/run_host.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "stage/host/headless_host.h"
#include "stage/host/script_driver.h"
#include "stage/desktop/simulator.h"

namespace stage {

namespace {

// Splits at the first 'x' and wants plain digits on both sides: "1080x1920" gives 1080 and 1920,
// while "10x20x30" fails because its second part, "20x30", holds a letter. w may already be
// written when the height is refused, so the outputs count only when the result is true.
bool parse_size(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
  auto whole = [](const std::string& part, int& out) {
    // At most five digits, checked one by one below, keep std::stoi within int, so it cannot
    // throw.
    if (part.empty() || part.size() > 5) return false;
    for (char c : part)
      if (c < '0' || c > '9') return false;
    out = std::stoi(part);
    // Zero gets past the digit check and is refused here; 16384 itself is still accepted.
    return out > 0 && out <= 16384;
  };
  return whole(s.substr(0, x), w) && whole(s.substr(x + 1), h);
}

}  // namespace

// Goes through the arguments once, and an option given twice keeps its last value. Rules about
// combinations wait until after the loop, so the order of the options does not matter. Every
// refusal sets error before returning nothing.
std::optional<Host_Options> parse_host_args(const std::vector<std::string>& args, std::string& error) {
  Host_Options o;
  error.clear();
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool has_value = false;
    // Only names starting with "--" are split, and at the first '=', so "--documents=a=b" yields
    // the value "a=b".
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      has_value = true;
    }
    // Fetches the value for an option that needs one: the text after '=' when there was one, even
    // if empty, otherwise the next argument, which is consumed by advancing i.
    auto take = [&]() -> bool {
      if (has_value) return true;
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    // A switch with a value attached, such as "--headless=1", matches neither this branch nor the
    // next and ends as an unknown option.
    if (name == "--headless" && !has_value) {
      o.headless = true;
    } else if ((name == "--help" || name == "-h") && !has_value) {
      o.help = true;
    } else if (name == "--documents") {
      if (!take()) return std::nullopt;
      o.documents = value;
    } else if (name == "--script") {
      if (!take()) return std::nullopt;
      o.script = value;
    } else if (name == "--shots") {
      if (!take()) return std::nullopt;
      o.shots = value;
    } else if (name == "--size") {
      if (!take()) return std::nullopt;
      if (!parse_size(value, o.width, o.height)) {
        error = "--size takes WIDTHxHEIGHT in pixels, for example 1080x1920";
        return std::nullopt;
      }
      o.size_given = true;
    } else if (name == "--orientation") {
      if (!take()) return std::nullopt;
      // The words "portrait" and "landscape" are settled here, the latter as landscape_left. Other
      // names go through orientation_from_name, and the two flat positions are refused even though
      // they have names.
      if (value == "portrait") o.orientation = Orientation::portrait;
      else if (value == "landscape") o.orientation = Orientation::landscape_left;
      else if (auto named = orientation_from_name(value); named && *named != Orientation::face_up &&
                                                           *named != Orientation::face_down)
        o.orientation = *named;
      else {
        error = "--orientation takes portrait or landscape";
        return std::nullopt;
      }
    } else if (name == "--platform") {
      if (!take()) return std::nullopt;
      o.platform = value;
    } else if (name == "--device") {
      if (!take()) return std::nullopt;
      if (!find_device_preset(value)) {
        error = "unknown device \"" + value + "\" (";
        // The address comparison recognises the first preset, which gets no comma before it.
        for (const auto& p : device_presets()) error += (&p == &device_presets().front() ? "" : ", ") + p.name;
        error += ")";
        return std::nullopt;
      }
      o.device = value;
    } else {
      error = "unknown option " + args[i];
      return std::nullopt;
    }
  }
  // Help skips the combination checks, so "--help --headless" without a script still shows the
  // usage. A bad option anywhere in the list has already failed in the loop.
  if (o.help) return o;
  if (o.headless && o.script.empty()) {
    error = "--headless needs --script FILE";
    return std::nullopt;
  }
  if (!o.headless && (!o.script.empty() || !o.shots.empty())) {
    error = "--script and --shots need --headless";
    return std::nullopt;
  }
  return o;
}

// The device lines are built from device_presets, so a preset added there shows up here by itself.
std::string host_usage(const std::string& program) {
  std::string presets;
  for (const auto& p : device_presets())
    presets += "  " + p.name + " (" + std::to_string(p.width) + " x " + std::to_string(p.height) + ")\n";
  return "Usage:\n"
         "  " + program + " [--device PRESET] [--size WxH] [--orientation portrait|landscape]\n"
         "      [--documents DIR] [--platform NAME]\n"
         "    opens the simulator window: the mouse is the finger, r turns the device,\n"
         "    b is the back key, Ctrl+S asks for a screenshot.\n"
         "  " + program + " --headless --script FILE [--shots DIR] [--documents DIR]\n"
         "      [--size WxH] [--orientation portrait|landscape] [--platform NAME]\n"
         "    runs a script of actions without a window (1080x1920 portrait unless told);\n"
         "    without --documents a fresh temporary folder is used.\n"
         "Devices:\n" + presets;
}

int run_host(int argc, char** argv, const App_Starter& start, const std::string& title) {
  // Some launchers pass no program name, hence the fallback; otherwise only the last part of the
  // path is printed.
  const std::string program = argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "program";
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  std::string error;
  auto options = parse_host_args(args, error);
  if (!options) {
    std::cerr << program << ": " << error << "\n\n" << host_usage(program);
    return 2;
  }
  if (options->help) {
    std::cout << host_usage(program);
    return 0;
  }

  if (!options->headless) {
    Simulator_Options sim;
    const Device_Preset* preset = find_device_preset(options->device);
    // An explicit --size wins over the preset: "--device tablet --size 800x600" uses 800 by 600,
    // and without --size the tablet's 1536 by 2048 is used.
    sim.width = options->size_given || !preset ? options->width : preset->width;
    sim.height = options->size_given || !preset ? options->height : preset->height;
    sim.orientation = options->orientation;
    sim.documents = options->documents;
    sim.platform = options->platform;
    sim.title = title;
    return run_simulator(sim, start);
  }

  std::ifstream in(options->script, std::ios::binary);
  if (!in) {
    std::cerr << program << ": cannot read the script " << options->script.string() << "\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  const Parsed_Script script = parse_script(text.str());

  Headless_Options headless;
  headless.width = options->width;
  headless.height = options->height;
  headless.orientation = options->orientation;
  headless.documents = options->documents;
  headless.platform = options->platform;
  Headless_Host host(headless);
  // A script that failed to parse still goes to run_script below, but the application is not
  // started for it.
  if (!script.error) host.start(start);

  Script_Run run;
  run.name = options->script.filename().string();
  run.shots_dir = options->shots.empty() ? std::filesystem::current_path() : options->shots;
  std::error_code ec;
  // The error_code form does not throw, and a folder that exists already is no error.
  std::filesystem::create_directories(run.shots_dir, ec);
  return run_script(host, script, run, std::cout, std::cerr);
}

}  // namespace stage
