/*
 * Checks how a platform name is brought to one spelling and how the target store follows from it.
 * The simulator's information combines the two steps and falls back to the host platform when no
 * name is given.
 */
#include "stage/services/system_info.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace stage {
namespace {

TEST(System_Info, PlatformNamesInTheApplicationsSpelling) {
    struct Case {
        const char* given;
        const char* name;
    };
    const Case cases[] = {
        {"Mac OS X", "macOS"}, {"macos", "macOS"},   {"android", "Android"},
        {"ANDROID", "Android"}, {"Windows", "Windows"}, {"windows", "Windows"},
        {"Linux", "Linux"},     {"ios", "iOS"},          {"FreeBSD", "FreeBSD"},
    };
    for (const auto& c : cases) EXPECT_EQ(canonical_platform_name(c.given), c.name) << c.given;
}

TEST(System_Info, StoreFollowsThePlatform) {
    EXPECT_EQ(default_target_store("Android"), "google");
    EXPECT_EQ(default_target_store("iOS"), "apple");
    // The match is exact: lower-case "android" gets no store, so a name has to be respelled before
    // it is looked up.
    for (const char* desktop : {"Windows", "macOS", "Linux", "android"})
        EXPECT_EQ(default_target_store(desktop), "none") << desktop;
}

TEST(System_Info, SimulatorReportsTheHostUnlessTold) {
    System_Info host = simulator_system_info();
    EXPECT_TRUE(host.simulator);
    EXPECT_EQ(host.platform_name, canonical_platform_name(SDL_GetPlatform()));
    EXPECT_FALSE(host.platform_name.empty());
    EXPECT_EQ(host.target_store, default_target_store(host.platform_name));

    // "android" becomes "Android" first and only then selects "google"; looked up as given, it
    // would yield "none".
    System_Info android = simulator_system_info({.platform_name = "android"});
    EXPECT_EQ(android.platform_name, "Android");
    EXPECT_EQ(android.target_store, "google");
    EXPECT_TRUE(android.simulator);

    System_Info amazon = simulator_system_info({.platform_name = "Android", .target_store = "amazon"});
    EXPECT_EQ(amazon.target_store, "amazon");

    // Empty strings count as not given, so both fields fall back as if the options were absent.
    System_Info empty = simulator_system_info({.platform_name = "", .target_store = ""});
    EXPECT_EQ(empty.platform_name, host.platform_name);
    EXPECT_EQ(empty.target_store, host.target_store);
}

}  // namespace
}  // namespace stage
