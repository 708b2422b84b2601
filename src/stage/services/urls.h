#pragma once

// Pure URL building for the desktop services, kept apart so it can be tested
// without opening anything.

#include "stage/services/services.h"

#include <optional>
#include <string>
#include <string_view>

namespace stage {

// RFC 3986: the unreserved characters (letters, digits, - . _ ~) and those in
// `keep` stay, every other byte of the UTF-8 text becomes %XX.
std::string percent_encode(std::string_view text, std::string_view keep = {});

// The mail body as a mail client takes it from a mailto: URL: plain text with
// CRLF line breaks; an HTML body has its "<br>" turned into line breaks.
std::string mail_body_text(const Mail_Request& request);

// mailto:TO?subject=...&body=... with every part percent-encoded. Line breaks
// in the recipient and subject become spaces: they are header fields.
std::string mailto_url(const Mail_Request& request);

// http:// or https:// (any case) with a host, and no spaces or control
// characters. Everything else is refused by open_url.
bool is_web_url(std::string_view url);

// Public web pages of the stores ("apple", "google", "amazon"), the id
// percent-encoded; empty for an unknown store or an empty id.
std::string store_page_url(std::string_view store, std::string_view id);
std::string store_rating_url(std::string_view store, std::string_view id);

struct Store_Choice {
    std::string store{};
    std::string id{};
    bool operator==(const Store_Choice&) const = default;
};

// The store whose page to show: the build's own store when the request
// names it and has an id for it; otherwise Apple when there is an Apple id,
// then the first supported Android store known here, given an Android id.
std::optional<Store_Choice> choose_store(const Store_Request& request,
                                         std::string_view target_store);

}  // namespace stage
