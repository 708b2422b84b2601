#include "stage/services/system_info.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

#include <array>
#include <cctype>

namespace stage {

namespace {

// The name of the platform the program was built for.
const char* host_platform() {
#ifdef __EMSCRIPTEN__
    return "Emscripten";  // a headless run inside a browser page
#else
    return SDL_GetPlatform();
#endif
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string canonical_platform_name(std::string_view name) {
    if (same_ignoring_case(name, "Mac OS X") || same_ignoring_case(name, "MacOS") ||
        same_ignoring_case(name, "macOS"))
        return "macOS";
    static constexpr std::array<std::string_view, 5> known = {"Android", "iOS", "Windows", "Linux",
                                                              "tvOS"};
    for (auto k : known) {
        if (same_ignoring_case(name, k)) return std::string(k);
    }
    return std::string(name);
}

std::string default_target_store(std::string_view platform_name) {
    if (platform_name == "Android") return "google";
    if (platform_name == "iOS") return "apple";
    return "none";
}

System_Info simulator_system_info(const System_Info_Options& options) {
    System_Info info;
    info.simulator = true;
    info.platform_name = canonical_platform_name(
        options.platform_name && !options.platform_name->empty() ? *options.platform_name
                                                                 : host_platform());
    info.target_store = options.target_store && !options.target_store->empty()
                            ? *options.target_store
                            : default_target_store(info.platform_name);
    return info;
}

}  // namespace stage
