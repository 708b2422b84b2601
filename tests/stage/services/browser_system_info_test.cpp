#include <gtest/gtest.h>

#include "stage/services/system_info.h"

using namespace stage;

TEST(BrowserSystemInfo, PhonesGetTheirOwnStoreAndEveryOtherBrowserNone) {
  struct Case {
    const char* agent;
    const char* platform;
    const char* store;
  };
  const Case cases[] = {
      {"Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36",
       "Android", "google"},
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile/15E148",
       "iOS", "apple"},
      {"Mozilla/5.0 (iPad; CPU OS 16_0 like Mac OS X) AppleWebKit/605.1.15", "iOS", "apple"},
      {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) HeadlessChrome/120.0", "Web", "none"},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 14_2) AppleWebKit/605.1.15 Version/17.2 Safari/605.1.15", "Web", "none"},
      {"", "Web", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.agent);
    const System_Info info = browser_system_info(c.agent);
    EXPECT_EQ(info.platform_name, c.platform);
    EXPECT_EQ(info.target_store, c.store);
    EXPECT_FALSE(info.simulator);
  }
}
