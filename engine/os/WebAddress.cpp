/*
 * Builds web addresses from settings and checks finished ones. buildWebAddress reads scheme and
 * host through textSetting, then appends the encoded path and query, and reports faults in the
 * result's error. isSafeWebAddress judges a whole address on its own, sharing only the host rule,
 * validHost, with the builder.
 */
#include "engine/os/WebAddress.h"

#include <cctype>

#include "engine/Content.h"

namespace engine {

namespace {

bool unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Path characters kept as they are; everything else is encoded.
bool pathChar(unsigned char c) { return unreserved(c) || c == '/' || c == '@' || c == ':' || c == '+' || c == ','; }

bool validHost(const std::string& h) {
    if (h.empty() || h.size() > 253 || h.front() == '.' || h.front() == '-') return false;
    std::size_t colon = h.find(':');
    const std::string name = h.substr(0, colon);
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '-' || c == '.')) return false;
    if (colon != std::string::npos) {
        const std::string port = h.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        for (unsigned char c : port)
            if (!std::isdigit(c)) return false;
    }
    return true;
}

// Looks in the site's own settings, then the shared ones, then takes the fallback. where names the
// key that was used, for the caller's messages; error is set only when the value is not a text.
std::string textSetting(Content& content, const std::string& site, const char* key, const char* fallback,
                        std::string& where, std::string& error) {
    const Json fromSite = content.setting("links." + site + "." + key, nullptr);
    const Json value = fromSite.is_null() ? content.setting(std::string("links.") + key, nullptr) : fromSite;
    where = fromSite.is_null() ? std::string("links.") + key : "links." + site + "." + key;
    if (value.is_null()) return fallback;
    if (!value.is_string()) error = "settings.json: " + where + ": expected a text";
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

// Works byte by byte: a space becomes %20, and a two-byte UTF-8 character becomes two escapes.
std::string urlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

WebAddressResult buildWebAddress(Content& content, const std::string& site, std::string_view path,
                                 const QueryList& query) {
    WebAddressResult r;
    try {
        // Loading the settings first turns a LoadError into an error in the result.
        content.settings();
    } catch (const LoadError& e) {
        r.error = e.what();
        return r;
    }
    std::string where;
    std::string scheme = textSetting(content, site, "scheme", "https", where, r.error);
    if (!r.error.empty()) return r;
    // Lower case is needed beyond this comparison, as isSafeWebAddress matches the scheme exactly.
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "https" && scheme != "http") {
        r.error = "settings.json: " + where + ": \"" + scheme + "\" is not http or https";
        return r;
    }
    const std::string host = textSetting(content, site, "host", "example.com", where, r.error);
    if (!r.error.empty()) return r;
    if (!validHost(host)) {
        r.error = "settings.json: " + where + ": \"" + host + "\" is not a host name";
        return r;
    }
    std::string url = scheme + "://" + host;
    if (path.empty() || path.front() != '/') url += '/';
    // A ? or # in the path is encoded and so cannot begin a query or fragment. A % is encoded as
    // well, so the path must come unencoded: "%20" would turn into "%2520".
    for (char c : path) url += pathChar(static_cast<unsigned char>(c)) ? std::string(1, c) : urlEncode({&c, 1});
    for (std::size_t i = 0; i < query.size(); ++i) {
        url += i == 0 ? '?' : '&';
        // Encoding both halves keeps an & or = inside a value from splitting it: key a with value
        // "b&c" gives a=b%26c.
        url += urlEncode(query[i].first) + "=" + urlEncode(query[i].second);
    }
    r.address = url;
    return r;
}

bool isSafeWebAddress(std::string_view url, std::string* why) {
    auto no = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    std::size_t after = 0;
    if (url.substr(0, 8) == "https://") after = 8;
    else if (url.substr(0, 7) == "http://") after = 7;
    else return no("only http and https addresses are opened");
    const std::string_view rest = url.substr(after);
    // The host ends at the first of these characters, or with the address when none is found.
    const std::size_t end = rest.find_first_of("/?#");
    if (!validHost(std::string(rest.substr(0, end)))) return no("the address has no valid host");
    // Spaces, double quotes and backslashes are among the characters this list leaves out.
    static const std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
    for (unsigned char c : url)
        if (!std::isalnum(c) && allowed.find(char(c)) == std::string_view::npos)
            return no("the address holds characters that must be encoded");
    return true;
}

}  // namespace engine
