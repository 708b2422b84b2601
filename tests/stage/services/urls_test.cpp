/*
 * Checks the text and address builders behind mail, web and store links. Percent encoding is the
 * base: mail links first turn line breaks into CRLF and then encode, and store links encode the id
 * before putting it into a fixed address. Much of the input tries to break out of its field, and
 * the checks are on the finished string. Choosing a store is tested separately, as a table of
 * requests and build targets.
 */
#include "stage/services/urls.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace stage {
namespace {

TEST(Percent_Encode, KeepsUnreservedAndEncodesEveryOtherUtf8Byte) {
    struct Case {
        std::string text, encoded;
    };
    // The degree sign is the two bytes C2 B0 and so becomes %C2%B0. Its literal is split before
    // the F because a hex escape takes in the hex digits that follow, and \xB0F would be one
    // oversized character.
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"A&B?C#D+E=F", "A%26B%3FC%23D%2BE%3DF"},
        {"/:@%!*'()", "%2F%3A%40%25%21%2A%27%28%29"},
        {"86 \xC2\xB0" "F", "86%20%C2%B0F"},         // °
        {"1\xC2\xBD", "1%C2%BD"},                    // ½
        {"\xE2\x85\x9C in", "%E2%85%9C%20in"},       // ⅜
        {"a\nb\r\nc", "a%0Ab%0D%0Ac"},
        {"<br>", "%3Cbr%3E"},
    };
    for (const auto& c : cases) EXPECT_EQ(percent_encode(c.text), c.encoded) << c.text;
}

TEST(Percent_Encode, KeepsOnlyTheAskedForAsciiCharacters) {
    EXPECT_EQ(percent_encode("me@example.com?x", "@"), "me@example.com%3Fx");
    // Bytes outside ASCII are encoded even when listed as kept, so a URL stays plain ASCII.
    EXPECT_EQ(percent_encode("\xC2\xB0", "\xC2\xB0"), "%C2%B0");
}

TEST(Mail_Body, HtmlBreaksAndEveryLineBreakBecomeCrlf) {
    EXPECT_EQ(mail_body_text({.body = "One<br>Two<BR/>Three<br />Four", .is_html = true}),
              "One\r\nTwo\r\nThree\r\nFour");
    // An existing CRLF counts as one break and is not doubled, while a lone CR or LF grows into a
    // pair.
    EXPECT_EQ(mail_body_text({.body = "a\nb\r\nc\rd", .is_html = false}), "a\r\nb\r\nc\r\nd");
    // Only the break tag is HTML here; the text is not otherwise interpreted.
    EXPECT_EQ(mail_body_text({.body = "<b>1 &amp; 2</b><br", .is_html = true}),
              "<b>1 &amp; 2</b><br");
    EXPECT_EQ(mail_body_text({.body = "x<br>y", .is_html = false}), "x<br>y");
}

TEST(Mailto_Url, EncodesRecipientSubjectAndBody) {
    Mail_Request results{.to = "support@example.com",
                         .subject = "Ampacity Results",
                         .body = "Size: 1/0 AWG<br>Temp: 86 \xC2\xB0" "F & 3 > 2",
                         .is_html = true};
    // The tag has to become a line break before encoding, giving %0D%0A; encoded first, it would
    // travel as the literal text %3Cbr%3E.
    EXPECT_EQ(mailto_url(results),
              "mailto:support@example.com?subject=Ampacity%20Results"
              "&body=Size%3A%201%2F0%20AWG%0D%0ATemp%3A%2086%20%C2%B0F%20%26%203%20%3E%202");

    Mail_Request contact{.to = "support@example.com",
                         .subject = "Electrical Velmora Support",
                         .is_html = true};
    EXPECT_EQ(mailto_url(contact),
              "mailto:support@example.com?subject=Electrical%20Velmora%20Support&body=");
}

TEST(Mailto_Url, FieldsCannotAddQueryPartsOrHeaders) {
    Mail_Request hostile{.to = "a@example.com?cc=b@example.com&bcc=c@example.com",
                         .subject = "Hi\r\nBcc: d@example.com",
                         .body = "text&subject=other#frag"};
    std::string url = mailto_url(hostile);
    // The one '?' and one '&' left are the link's own separators; those in the recipient and body
    // are encoded.
    EXPECT_EQ(std::count(url.begin(), url.end(), '?'), 1) << url;
    EXPECT_EQ(std::count(url.begin(), url.end(), '&'), 1) << url;
    EXPECT_EQ(url.find('#'), std::string::npos) << url;
    // Cut off before the body, where encoded line breaks are legitimate, so only the recipient and
    // subject are searched.
    std::string headers = url.substr(0, url.find("&body="));
    EXPECT_EQ(headers.find("%0D"), std::string::npos) << url;
    EXPECT_EQ(headers.find("%0A"), std::string::npos) << url;
    // CR and LF each become a space, so the would-be header stays on the subject line as text.
    EXPECT_NE(headers.find("subject=Hi%20%20Bcc%3A%20d%40example.com"), std::string::npos) << url;
}

TEST(Web_Url, AcceptsOnlyHttpAndHttpsAddresses) {
    for (const char* url : {"https://example.com", "http://example.com/a?q=1&r=2#top",
                            "HTTPS://Example.com", "https://example.com:8443/x"})
        EXPECT_TRUE(is_web_url(url)) << url;
    // Near misses count as well: a single slash, an empty host, a longer scheme name, and spaces
    // or control characters at either end or inside.
    for (const char* url :
         {"", "javascript:alert(1)", "file:///etc/passwd", "mailto:a@example.com",
          "ftp://example.com", "data:text/html,hi", "http:/example.com", "https://",
          "https:///path", "//example.com", "httpx://example.com", " https://example.com",
          "https://exa mple.com", "https://example.com\n", "https://example.com\t",
          "https://example.com/\x7F"})
        EXPECT_FALSE(is_web_url(url)) << url;
}

TEST(Store_Url, PublicWebPagesWithEncodedIds) {
    EXPECT_EQ(store_page_url("apple", "123456789"), "https://apps.apple.com/app/id123456789");
    EXPECT_EQ(store_rating_url("apple", "123456789"),
              "https://apps.apple.com/app/id123456789?action=write-review");
    EXPECT_EQ(store_page_url("google", "com.example.app"),
              "https://play.google.com/store/apps/details?id=com.example.app");
    EXPECT_EQ(store_rating_url("google", "com.example.app"),
              "https://play.google.com/store/apps/details?id=com.example.app");
    EXPECT_EQ(store_page_url("amazon", "com.example.app"),
              "https://www.amazon.com/gp/mas/dl/android?p=com.example.app");
    // The '&', '=', '/' and '#' are encoded, so the id cannot add a parameter or a fragment; dots
    // are unreserved and stay.
    EXPECT_EQ(store_page_url("google", "x&id=y/../#z"),
              "https://play.google.com/store/apps/details?id=x%26id%3Dy%2F..%2F%23z");
    // An empty id or an unknown store gives an empty string, not a link that leads nowhere.
    EXPECT_EQ(store_page_url("google", ""), "");
    EXPECT_EQ(store_rating_url("apple", ""), "");
    EXPECT_EQ(store_page_url("fdroid", "com.example.app"), "");
}

TEST(Choose_Store, PrefersTheBuildsStoreThenAppleThenSupportedAndroidStores) {
    const Store_Request both{.apple_id = "123456789",
                             .android_id = "com.example.app",
                             .supported_stores = {"google", "amazon"}};
    const Store_Request android_only{.android_id = "com.example.app",
                                     .supported_stores = {"fdroid", "amazon", "google"}};
    struct Case {
        const char* what;
        Store_Request request;
        std::string target;
        std::optional<Store_Choice> expected;
    };
    // The build's store wins only if the request has an id for it and, for an Android store, lists
    // it as supported. A google build offered only "amazon" therefore falls back to apple, not to
    // amazon. Without an apple id the supported list is walked in order: "fdroid" has no known
    // page and is skipped, so "amazon" is chosen ahead of "google".
    const Case cases[] = {
        {"desktop", both, "none", Store_Choice{"apple", "123456789"}},
        {"apple build", both, "apple", Store_Choice{"apple", "123456789"}},
        {"google build", both, "google", Store_Choice{"google", "com.example.app"}},
        {"amazon build", both, "amazon", Store_Choice{"amazon", "com.example.app"}},
        {"store not offered", {both.apple_id, both.android_id, {"amazon"}}, "google",
         Store_Choice{"apple", "123456789"}},
        {"no android id", {both.apple_id, "", both.supported_stores}, "google",
         Store_Choice{"apple", "123456789"}},
        {"first known android store", android_only, "none",
         Store_Choice{"amazon", "com.example.app"}},
        {"apple build without apple id", android_only, "apple",
         Store_Choice{"amazon", "com.example.app"}},
        {"nothing usable", {"", "com.example.app", {}}, "none", std::nullopt},
        {"empty request", {}, "google", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(choose_store(c.request, c.target), c.expected) << c.what;
}

}  // namespace
}  // namespace stage
