/*
 * Serves the local back end over HTTP: each request target is split into decoded segments, checked
 * for its shape and passed to the handler of its URL prefix. The constructor registers the routes,
 * so a server is complete before it is bound. Binding must come before running, because it records
 * the port that the run check reads and the host that stands in when a request's own is unusable.
 * API calls go on to the endpoint table, while the GET handlers draw on the content folder, the
 * photo source and the sample feeds. Refusals leave as JSON with a matching HTTP status.
 */
#include "devtools/backend/BackendServer.h"

#include "devtools/backend/FreePhotoFeed.h"
#include "devtools/backend/SongFeed.h"

#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using foundation::Json;

namespace backend {

namespace {

constexpr std::string_view kApiPrefix = "velta", kApi = "api", kContent = "content";
constexpr const char* kFreePhotoPrefix = "unsplash";
constexpr size_t kMaxHostBytes = 255;
// 20,971,520 bytes, counted over the whole body; a body of exactly this size still passes.
constexpr size_t kMaxBodyBytes = 20 * 1024 * 1024;

// The value 0 to 15 of a hex digit; -1 marks any other character, so it cannot be confused with
// the digit 0.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes one segment in a single pass: "a%2Fb" gives "a/b", since 2 * 16 + 15 is 47, the slash. A
// "+" stays a plus sign.
std::optional<std::string> percentDecoded(std::string_view raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            out += raw[i];
            continue;
        }
        // Both digits must exist: in "%4" the size is 2 and 0 + 2 reaches it, so it is refused,
        // while "%41" has size 3 and passes.
        if (i + 2 >= raw.size()) return std::nullopt;
        int hi = hexValue(raw[i + 1]), lo = hexValue(raw[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        // Steps over the two digits, and the loop's own increment over the "%". Decoded output is
        // not looked at again, so "%2541" ends as "%41".
        i += 2;
    }
    return out;
}

// Goes by the extension alone, in any letter case; the file's bytes are not examined. An unlisted
// extension is sent as plain binary data.
std::string contentType(const fs::path& file) {
    std::string ext = file.extension().string();
    // tolower is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".zip") return "application/zip";
    if (ext == ".jpeg" || ext == ".jpg") return "image/jpeg";
    if (ext == ".png") return "image/png";
    if (ext == ".gif") return "image/gif";
    if (ext == ".json") return "application/json";
    if (ext == ".ttf" || ext == ".otf") return "font/" + ext.substr(1);
    return "application/octet-stream";
}

// Host names, addresses and a port only; anything else is not echoed back.
bool isSaneHost(const std::string& host) {
    if (host.empty() || host.size() > kMaxHostBytes) return false;
    // Colons and brackets are let through for ports and IPv6 literals such as "[::1]:8080".
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']')
            return false;
    return true;
}

// A multipart form's parts as one JSON object: a text part by its value, a
// file part by its file name.
Json formFields(const std::vector<FormPart>& parts) {
    // Starts as an empty object, not null, so a form without parts still passes the caller's
    // object check. When two parts share a name, the later one wins here; the list of parts keeps
    // both.
    Json out = Json::object();
    for (const auto& part : parts) out[part.name] = part.filename.empty() ? part.content : part.filename;
    return out;
}

// The request's body, or a form's parts in the order sent; false when it
// is larger than the back end takes or cannot be read.
bool readBody(const httplib::Request& req, const httplib::ContentReader& reader, std::string& body,
              std::vector<FormPart>& parts) {
    size_t total = 0;
    // One running total covers the whole body, so many small parts cannot add up past the limit.
    // Returning false from a receiver makes the library stop reading and the reader report
    // failure.
    auto fits = [&total](size_t more) { return (total += more) <= kMaxBodyBytes; };
    if (!req.is_multipart_form_data())
        return reader([&](const char* data, size_t size) { return fits(size) && (body.append(data, size), true); });
    return reader(
        [&](const httplib::MultipartFormData& header) {
            parts.push_back({header.name, header.filename, ""});
            return true;
        },
        [&](const char* data, size_t size) {
            // A part's content may arrive in several chunks after its header, so each chunk is
            // appended to the newest part. The comma expression turns the append into the true
            // that tells the reader to go on.
            return !parts.empty() && fits(size) && (parts.back().content.append(data, size), true);
        });
}

void sendJson(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(foundation::prettyJson(body), "application/json");
}

}  // namespace

// The handlers run on the library's worker threads and share this one object, so the fields set up
// before serving should stay unchanged while it runs.
struct BackendServer::Impl {
    ContentFolder content;
    EndpointTable endpoints;
    FreePhotoFeed freePhotos;
    PhotoSource photos;
    httplib::Server server;
    std::string host;
    // Stays -1 until a bind succeeds, which is what keeps run() from listening too early.
    int port = -1;

    Impl(ContentFolder c, EndpointTable e) : content(std::move(c)), endpoints(std::move(e)) {}

    std::string contentBase(const httplib::Request& req) const {
        std::string h = req.get_header_value("Host");
        if (!isSaneHost(h)) h = host + ":" + std::to_string(port);
        return "http://" + h + "/velta/content/";
    }

    // Checks the address and the endpoint before reading the body, so an unknown endpoint is
    // answered without taking in an upload.
    void api(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        // Works from the raw target, not the library's decoded path, so an encoded slash stays
        // within its segment.
        auto segments = pathSegments(req.target);
        if (!segments || segments->size() != 3 || (*segments)[0] != kApiPrefix || (*segments)[1] != kApi)
            return sendJson(res, 404, ApiAnswer::error(404, "no such address").body);
        const std::string& name = (*segments)[2];
        const EndpointHandler* handler = endpoints.find(name);
        if (!handler) return sendJson(res, 404, ApiAnswer::error(404, "unknown endpoint \"" + name + "\"").body);
        const bool form = req.is_multipart_form_data();
        std::string raw;
        std::vector<FormPart> parts;
        if (!readBody(req, reader, raw, parts))
            return sendJson(res, 413, ApiAnswer::error(413, "the request body is too large or unreadable").body);
        auto body = form ? std::optional<Json>(formFields(parts)) : foundation::parseJson(raw);
        // Valid JSON that is not an object, such as a list or a number, is refused too, so
        // handlers can rely on an object.
        if (!body || !body->is_object())
            return sendJson(res, 400, ApiAnswer::error(400, "the request body is not a JSON object").body);
        // The parts are moved only now, after formFields has copied what it needs from them.
        ApiAnswer answer = (*handler)(ApiRequest{name, *body, form, contentBase(req), content, std::move(parts)});
        sendJson(res, answer.status, answer.body);
    }

    void file(const httplib::Request& req, httplib::Response& res) {
        auto segments = pathSegments(req.target);
        // The names are tested after decoding, so "a%2Fb" counts as a name with a slash and gets
        // 400. The size test comes first because the indexing depends on it.
        bool plain = segments && segments->size() == 4 && (*segments)[0] == kApiPrefix && (*segments)[1] == kContent &&
                     ContentFolder::isPlainName((*segments)[2]) && ContentFolder::isPlainName((*segments)[3]);
        if (!plain) return sendJson(res, 400, ApiAnswer::error(400, "refused: not a plain file name").body);
        auto path = content.file((*segments)[2], (*segments)[3]);
        if (!path) return sendJson(res, 404, ApiAnswer::error(404, "no such file").body);
        std::ifstream in(*path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that could not be opened after the lookup leaves the stream failed without
        // reaching its end, which gives 500 in place of an empty 200.
        if (!in && !in.eof()) return sendJson(res, 500, ApiAnswer::error(500, "cannot read the file").body);
        res.status = 200;
        res.set_content(std::move(bytes), contentType(*path).c_str());
    }

    // An account's profile photo: /velta/photo/<name>.
    void photo(const httplib::Request& req, httplib::Response& res) {
        auto segments = pathSegments(req.target);
        // Without a photo source each photo is a 404; calling an empty std::function would throw.
        if (!photos || !segments || segments->size() != 3 || !ContentFolder::isPlainName((*segments)[2]))
            return sendJson(res, 404, ApiAnswer::error(404, "no such photo").body);
        auto bytes = photos((*segments)[2]);
        if (!bytes) return sendJson(res, 404, ApiAnswer::error(404, "no such photo").body);
        res.status = 200;
        res.set_content(std::move(*bytes), "image/jpeg");
    }

    // The top-songs feed: /velta/feed/<country>/rss/topsongs/limit=100/json.
    void feed(const httplib::Request& req, httplib::Response& res) {
        auto segments = pathSegments(req.target);
        static const char* const tail[] = {"rss", "topsongs", "limit=100", "json"};
        // Seven segments are the prefix, "feed", the country and the four of the tail. The size
        // test must precede the comparison, which reads segments 3 to 6. The country only has to
        // be a plain name; it does not alter the feed.
        bool shaped = segments && segments->size() == 7 && (*segments)[0] == kApiPrefix && (*segments)[1] == "feed" &&
                      ContentFolder::isPlainName((*segments)[2]) &&
                      std::equal(std::begin(tail), std::end(tail), segments->begin() + 3);
        if (!shaped) return sendJson(res, 404, ApiAnswer::error(404, "no such feed").body);
        std::string error;
        auto body = topSongsFeed(content, contentBase(req), &error);
        if (!body) return sendJson(res, 500, ApiAnswer::error(500, error).body);
        sendJson(res, 200, *body);
    }

    // The free-photo service, under /unsplash/.
    void freePhoto(const httplib::Request& req, httplib::Response& res) {
        auto segments = pathSegments(req.target);
        if (!segments || segments->size() < 2 || (*segments)[0] != kFreePhotoPrefix)
            return sendJson(res, 404, ApiAnswer::error(404, "no such address").body);
        std::map<std::string, std::string> query;
        // A query key given twice keeps its last value.
        for (const auto& [key, value] : req.params) query[key] = value;
        std::string base = contentBase(req);
        base = base.substr(0, base.size() - std::string("velta/content/").size()) + kFreePhotoPrefix + "/";
        // The service gets the segments after its prefix; "/unsplash/" alone passes a single empty
        // one.
        auto answer = freePhotos.answer({segments->begin() + 1, segments->end()}, query, base);
        res.status = answer.status;
        res.set_content(std::move(answer.body), answer.contentType.c_str());
    }

    void routes() {
        // SO_REUSEADDR only: the library's default, SO_REUSEPORT, would let a
        // second back end on the same port quietly take half the requests.
        server.set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        });
        // Taking a content reader keeps the library from buffering the body first, so readBody can
        // apply its limit as the bytes arrive.
        server.Post(R"(/velta/api/.*)",
                    [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                        api(req, res, reader);
                    });
        server.Get(R"(/velta/photo/.*)",
                   [this](const httplib::Request& req, httplib::Response& res) { photo(req, res); });
        server.Get(R"(/velta/api/.*)", [](const httplib::Request&, httplib::Response& res) {
            sendJson(res, 405, ApiAnswer::error(405, "endpoints are POST requests").body);
        });
        server.Get(R"(/velta/content/.*)",
                   [this](const httplib::Request& req, httplib::Response& res) { file(req, res); });
        server.Get(R"(/velta/feed/.*)",
                   [this](const httplib::Request& req, httplib::Response& res) { feed(req, res); });
        server.Get(R"(/unsplash/.*)",
                   [this](const httplib::Request& req, httplib::Response& res) { freePhoto(req, res); });
        // Idle keep-alive connections hold up a stop until they time out.
        server.set_keep_alive_timeout(1);
        // Also runs for errors the handlers answered themselves; the empty-body test keeps their
        // messages and fills in only bare ones, such as an unmatched route.
        server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (res.body.empty()) sendJson(res, res.status, ApiAnswer::error(res.status, "no such address").body);
        });
        server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::fprintf(stderr, "velta-backend: %s %s -> %d\n", req.method.c_str(), req.target.c_str(), res.status);
        });
    }
};

// The route callbacks hold a pointer to the Impl, which lives on the heap and so keeps its address
// as long as the server exists.
BackendServer::BackendServer(ContentFolder content, EndpointTable endpoints)
    : impl_(std::make_unique<Impl>(std::move(content), std::move(endpoints))) {
    impl_->routes();
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
BackendServer::~BackendServer() = default;

// For port 0 the library picks the port and returns it, so the recorded value is the real one that
// fallback links need.
int BackendServer::bind(const std::string& host, int port) {
    impl_->host = host;
    if (port == 0)
        impl_->port = impl_->server.bind_to_any_port(host);
    else
        impl_->port = impl_->server.bind_to_port(host, port) ? port : -1;
    return impl_->port;
}

// Blocks while serving; returns false at once when no bind has succeeded.
bool BackendServer::run() { return impl_->port > 0 && impl_->server.listen_after_bind(); }

void BackendServer::stop() { impl_->server.stop(); }

void BackendServer::servePhotos(PhotoSource source) { impl_->photos = std::move(source); }

// Splits first and decodes afterwards, so "/velta/api/a%2Fb?x=1" gives "velta", "api" and "a/b".
// One malformed escape rejects the whole target.
std::optional<std::vector<std::string>> BackendServer::pathSegments(const std::string& target) {
    std::string_view path(target);
    path = path.substr(0, path.find('?'));
    if (path.empty() || path.front() != '/') return std::nullopt;
    std::vector<std::string> out;
    size_t start = 1;
    // The "<=" lets a trailing slash produce a final empty segment, so "/velta/" has two segments
    // and "/" has one.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        auto segment = percentDecoded(path.substr(start, end - start));
        if (!segment) return std::nullopt;
        out.push_back(std::move(*segment));
        start = end + 1;
    }
    return out;
}

}  // namespace backend
