#pragma once
// A request address split into the parts the network layer checks and logs.

#include <optional>
#include <string>

namespace net {

struct Url {
    std::string scheme;  // lower case: "http", "https", ...
    std::string host;
    std::string port;    // empty when the address gives none
    std::string path;    // "/" when the address gives none
    std::string query;   // without the "?"; may carry keys, never logged

    // Nothing when `text` is not an absolute address with a scheme and host.
    static std::optional<Url> parse(const std::string& text);

    bool isHttp() const { return scheme == "http" || scheme == "https"; }
    // "localhost", "::1" (bracketed or not) or a dotted address in
    // 127.0.0.0/8 (a name that merely starts with "127." is not).
    static bool isLoopbackHost(const std::string& host);
    bool isLoopback() const { return isLoopbackHost(host); }
    // "https://host[:port]/path": what may appear in a log line. User names,
    // passwords, queries and fragments are left out.
    std::string logForm() const;
};

}  // namespace net
