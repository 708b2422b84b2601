#include "stage/services/urls.h"

#include <algorithm>
#include <cctype>

namespace stage {

namespace {

bool is_unreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return lower(a) == lower(b); });
}

// Length of a "<br>", "<br/>" or "<br />" (any case) at the start of text, or 0.
size_t br_tag_length(std::string_view text) {
    for (std::string_view tag : {"<br>", "<br/>", "<br />"}) {
        if (starts_with_ignoring_case(text, tag)) return tag.size();
    }
    return 0;
}

std::string single_line(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\r', ' ');
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

}  // namespace

std::string percent_encode(std::string_view text, std::string_view keep) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (is_unreserved(c) || (c < 0x80 && keep.find(ch) != std::string_view::npos)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string mail_body_text(const Mail_Request& request) {
    std::string_view body = request.body;
    std::string out;
    out.reserve(body.size());
    for (size_t i = 0; i < body.size();) {
        size_t tag = request.is_html ? br_tag_length(body.substr(i)) : 0;
        if (tag > 0) {
            out += "\r\n";
            i += tag;
        } else if (body[i] == '\r' || body[i] == '\n') {
            // CRLF, lone CR and lone LF are all one line break.
            out += "\r\n";
            i += (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ? 2 : 1;
        } else {
            out += body[i++];
        }
    }
    return out;
}

std::string mailto_url(const Mail_Request& request) {
    // The "@" of the address stays literal: some mail clients do not decode it.
    return "mailto:" + percent_encode(single_line(request.to), "@") +
           "?subject=" + percent_encode(single_line(request.subject)) +
           "&body=" + percent_encode(mail_body_text(request));
}

bool is_web_url(std::string_view url) {
    size_t scheme = starts_with_ignoring_case(url, "https://") ? 8
                    : starts_with_ignoring_case(url, "http://") ? 7
                                                                : 0;
    if (scheme == 0 || scheme == url.size()) return false;
    if (std::string_view("/?#").find(url[scheme]) != std::string_view::npos) return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7F;
    });
}

std::string store_page_url(std::string_view store, std::string_view id) {
    if (id.empty()) return {};
    std::string encoded = percent_encode(id);
    if (store == "apple") return "https://apps.apple.com/app/id" + encoded;
    if (store == "google") return "https://play.google.com/store/apps/details?id=" + encoded;
    if (store == "amazon") return "https://www.amazon.com/gp/mas/dl/android?p=" + encoded;
    return {};
}

std::string store_rating_url(std::string_view store, std::string_view id) {
    std::string page = store_page_url(store, id);
    // Only Apple's web page has a link straight to the review form.
    if (store == "apple" && !page.empty()) page += "?action=write-review";
    return page;
}

std::optional<Store_Choice> choose_store(const Store_Request& request,
                                         std::string_view target_store) {
    auto supported = [&](std::string_view store) {
        return std::find(request.supported_stores.begin(), request.supported_stores.end(),
                         store) != request.supported_stores.end();
    };
    auto usable = [](std::string_view store, const std::string& id) {
        return !store_page_url(store, id).empty();
    };
    // An Apple build lands on the Apple page below, before any Android store.
    if (target_store != "apple" && supported(target_store) &&
        usable(target_store, request.android_id))
        return Store_Choice{std::string(target_store), request.android_id};
    if (usable("apple", request.apple_id)) return Store_Choice{"apple", request.apple_id};
    for (const auto& store : request.supported_stores) {
        if (store != "apple" && usable(store, request.android_id))
            return Store_Choice{store, request.android_id};
    }
    return std::nullopt;
}

}  // namespace stage
