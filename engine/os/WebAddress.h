#pragma once
// Web addresses built from the content settings (scheme and host per site, in
// settings.json under "links") and the fixed path and query the game gives.
// Query keys and values are percent-encoded; nothing ever goes through a shell.
//
//   "links": {"scheme": "https", "host": "example.com", "store": {"host": "store.example.com"}}
//
// A site missing from the settings takes links.scheme / links.host, then "https" and
// "example.com".

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Content;

using QueryList = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~).
std::string urlEncode(std::string_view text);

struct WebAddressResult {
    std::optional<std::string> address;
    std::string error;  // names the setting or the part at fault
};

WebAddressResult buildWebAddress(Content& content, const std::string& site, std::string_view path,
                                 const QueryList& query = {});

// True for a plain http(s) address with a host and only URL characters; `why` says what is wrong.
bool isSafeWebAddress(std::string_view url, std::string* why = nullptr);

}  // namespace engine
