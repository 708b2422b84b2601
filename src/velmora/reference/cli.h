#pragma once
// The command line of the calculations: `velmora calc ...`, the same catalogue and results
// as the calculation scene, for checking values and for answers at a desk.
//
//   velmora calc --list
//   velmora calc NAME|NUMBER [--set "TITLE=VALUE"]... [--json]
//                [--measurement Standard|Metric] [--temperature Fahrenheit|Celsius]
//
// Exit status: 0 results, 2 usage error, 3 alert.

#include <filesystem>
#include <iosfwd>

namespace velmora {

// argv as main received it, argv[1] being "calc".
int Run_Calc_Command(int argc, char** argv);

// The same with the streams and the language folder given, for tests.
int Run_Calc_Command(int argc, char** argv, std::ostream& out, std::ostream& err,
                     const std::filesystem::path& language_folder, bool terminal_output);

}  // namespace velmora
