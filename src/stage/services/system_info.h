#pragma once

// What the application may ask about the platform it runs on: its name, the
// store it was built for, and whether it runs in the desktop simulator.

#include <optional>
#include <string>
#include <string_view>

namespace stage {

struct System_Info {
    std::string platform_name{};  // "Android", "iOS", "Windows", "macOS", "Linux", ...
    std::string target_store{};   // "google", "apple" or "none"
    bool simulator = false;
};

// Overrides given to a host, typically from its command line (--platform NAME).
struct System_Info_Options {
    std::optional<std::string> platform_name{};
    std::optional<std::string> target_store{};
};

// SDL_GetPlatform's names in the spelling the application compares against
// ("Mac OS X" becomes "macOS"); the known names are also matched regardless of
// case, so "--platform android" means "Android". Other names pass unchanged.
std::string canonical_platform_name(std::string_view name);

// The store a build for this platform is made for: "google" for Android,
// "apple" for iOS, "none" otherwise.
std::string default_target_store(std::string_view platform_name);

// The desktop simulator's view of the platform: by default the host's own
// platform, or the one named in the options, so that a desktop run can behave
// like an Android build. The store follows the platform unless given.
// Empty overrides are ignored.
System_Info simulator_system_info(const System_Info_Options& options = {});

// What a page in a browser learns from the user agent: "Android" or "iOS" on those
// phones, so that store pages open in the phone's own store, and "Web" elsewhere.
// Never the simulator.
System_Info browser_system_info(std::string_view user_agent);

}  // namespace stage
