#include "stage/services/desktop_services.h"

#include "stage/services/urls.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

#include <utility>

namespace stage {

#ifdef __EMSCRIPTEN__
bool sdl_open_url(const std::string&) { return false; }  // a page gives its own opener
bool sdl_set_clipboard(const std::string&) { return false; }
#else
bool sdl_open_url(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }
bool sdl_set_clipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }
#endif

Desktop_Services::Desktop_Services(std::string target_store, Url_Opener opener, Clipboard_Writer clipboard,
                                   Share_Sheet sheet)
    : target_store_(std::move(target_store)),
      opener_(std::move(opener)),
      clipboard_(std::move(clipboard)),
      sheet_(std::move(sheet)) {}

bool Desktop_Services::show_mail(const Mail_Request& request) { return open(mailto_url(request)); }

bool Desktop_Services::open_url(const std::string& url) { return is_web_url(url) && open(url); }

bool Desktop_Services::copy_text(const std::string& text) { return clipboard_ && clipboard_(text); }

bool Desktop_Services::can_share() const { return sheet_.available && sheet_.share && sheet_.available(); }

bool Desktop_Services::share_text(const Share_Request& request) {
  return can_share() && !request.text.empty() && sheet_.share(request);
}

// A rating is written in the store the device installs from: an Android phone is never
// sent to Apple's page, and a device with no store of its own has nowhere to rate.
bool Desktop_Services::show_store_rating(const Store_Request& request) {
  auto choice = choose_store(request, target_store_);
  if (!choice || choice->store != target_store_) return false;
  return open(store_rating_url(choice->store, choice->id));
}

bool Desktop_Services::show_store_page(const Store_Request& request) {
  auto choice = choose_store(request, target_store_);
  return choice && open(store_page_url(choice->store, choice->id));
}

bool Desktop_Services::analytics_init(const std::string& key) {
  if (key.empty()) return false;
  analytics_key_ = key;
  return true;
}

bool Desktop_Services::analytics_event(const std::string& name) {
  if (analytics_key_.empty() || name.empty()) return false;
  ++analytics_events_;
  return true;
}

bool Desktop_Services::request_exit() {
  exit_requested_ = true;
  return true;
}

}  // namespace stage
