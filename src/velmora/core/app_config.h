#pragma once
// The maker's settings: store identifier, analytics keys and contact addresses. They
// live in one resource file (assets/config.json) so that no such value is written into
// the code.

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

struct App_Config {
  std::string iOS_Store_Key;          // this edition's Apple store identifier, nine digits
  std::string Analytics_Key_Android;  // analytics key on Android
  std::string Analytics_Key_Other;    // analytics key on every other platform
  std::string Contact_Email_To;       // support e-mail address
  std::string Contact_Website_Link;   // the maker's website

  // The analytics key for a platform name: the Android key for "Android", the other
  // key for every other platform.
  const std::string& Analytics_Key_For(std::string_view platform_name) const;
};

std::filesystem::path Default_Config_File();

// Reads the configuration. A missing or unreadable file, a missing field, or a value
// not of its expected form (store identifier of nine digits, analytics keys of 20
// capital letters and digits, an e-mail address, an http(s) address) leaves that field
// empty, so a broken value never reaches a store page, a mail form or a browser.
App_Config Load_App_Config(const std::filesystem::path& file = Default_Config_File());

}  // namespace velmora
