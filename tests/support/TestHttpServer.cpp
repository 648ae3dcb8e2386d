/*
 * Runs a cpp-httplib server on a background thread and answers from tables that the test fills.
 * The constructor registers the routes, binds a free port, starts listening and returns once the
 * server runs. Each route first copies the incoming request into the recorded list, then builds
 * its answer. Recorded requests, files, handlers and the JSON text are shared between the test's
 * thread and the server's threads under one mutex, while an atomic flag lets delayed answers end
 * early when the server stops.
 */
#include "tests/support/TestHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

namespace testsupport {

struct TestHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<Request> received;
    std::map<std::string, std::string> files;
    // "POST /post/<name>" and "GET /get/<name>" answered by handlers.
    std::map<std::string, std::function<Answer(const Request&)>> handlers;
    std::string json = "{}";

    // Sleeps up to `ms`, returning early (false) when the server stops.
    bool pause(long ms) {
        // Sleeping in slices of 5 ms bounds how long a stop waits for a delayed answer, whatever
        // `ms` is.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (stopping) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !stopping;
    }

    // Answers with the handler set for the request's method and path, else 404.
    void answer(const httplib::Request& req, httplib::Response& res) {
        Request r = record(req);
        std::function<Answer(const Request&)> handler;
        {
            std::lock_guard lock(mutex);
            // The key must be spelled as onPost and onGet build it, for example "POST /post/save".
            auto it = handlers.find(r.method + " " + r.path);
            if (it != handlers.end()) handler = it->second;
        }
        if (!handler) {
            res.status = 404;
            return;
        }
        // Called on the copy with the mutex released, so a handler may itself call setFile or
        // requests(), which take the same non-recursive mutex.
        Answer a = handler(r);
        res.status = a.status;
        res.set_content(a.body, a.contentType.c_str());
    }

    // Copies what tests look at out of the httplib request. The mutex is held only for the append,
    // and the returned copy stays valid however the list grows.
    Request record(const httplib::Request& req) {
        Request r;
        r.method = req.method;
        r.path = req.path;
        std::string query;
        for (const auto& [key, value] : req.params) {
            // Rebuilt from the decoded parameters, so this is not the raw query text: escapes are
            // gone and the names come in sorted order, "b=2&a=1" reading "a=1&b=2".
            query += (query.empty() ? "" : "&") + key + "=" + value;
            r.params.emplace(key, value);
        }
        r.query = query;
        for (const auto& [key, value] : req.headers) {
            // HTTP header names ignore case; storing them in lower case gives Request::header one
            // spelling to look up. The cast to unsigned char matters because tolower is undefined
            // for negative values.
            std::string lower = key;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            r.headers.emplace(lower, value);
        }
        r.body = req.body;
        for (const auto& [key, file] : req.files)
            r.parts.push_back({file.name, file.filename, file.content_type, file.content});
        std::lock_guard lock(mutex);
        received.push_back(r);
        return r;
    }

    // Serves `body` in pieces of `chunk` bytes with `delayMs` before each.
    void serve(const httplib::Request& req, httplib::Response& res, std::string body) {
        size_t chunk = req.has_param("chunk") ? std::stoul(req.get_param_value("chunk")) : body.size();
        long delay = req.has_param("delayMs") ? std::stol(req.get_param_value("delayMs")) : 0;
        if (body.empty()) {
            res.set_content("", "application/octet-stream");
            return;
        }
        // chunk=0 means the whole body at once; a piece of 0 bytes would never move the offset
        // forward.
        if (chunk == 0) chunk = body.size();
        // httplib calls the provider after this function has returned, so the bytes are owned by a
        // shared pointer that the lambda's copies hold.
        auto shared = std::make_shared<std::string>(std::move(body));
        // Sends one piece per call, starting at the offset httplib has reached: 10 bytes with
        // chunk=4 go out as 4, 4 and 2. Returning false, as when a stop interrupts the pause,
        // gives up the response.
        auto provider = [this, shared, chunk, delay](size_t offset, httplib::DataSink& sink) {
            if (offset >= shared->size()) {
                sink.done();
                return true;
            }
            if (delay && !pause(delay)) return false;
            size_t n = std::min(chunk, shared->size() - offset);
            return sink.write(shared->data() + offset, n);
        };
        // A chunked answer has no declared length, so only sink.done() in the provider ends it.
        // With a known size, httplib stops by itself once that many bytes are out.
        if (req.get_param_value("chunked") == "1") {
            res.set_chunked_content_provider("application/octet-stream", provider);
        } else {
            size_t size = shared->size();
            res.set_content_provider(size, "application/octet-stream",
                                     [provider](size_t offset, size_t, httplib::DataSink& sink) {
                                         return provider(offset, sink);
                                     });
        }
    }

    void routes() {
        server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            Request r = record(req);
            nlohmann::json headers = nlohmann::json::object();
            // A JSON object holds one value for a name, so of a repeated header the last one is
            // reported.
            for (const auto& [key, value] : r.headers) headers[key] = value;
            nlohmann::json out = {{"method", r.method}, {"path", r.path}, {"query", r.query},
                                  {"headers", headers}, {"body", r.body}};
            // Strict dumping throws on text that is not valid UTF-8; `replace` puts a replacement
            // character there, so a binary body still gets an answer.
            res.set_content(out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
        });
        server.Post("/multipart", [this](const httplib::Request& req, httplib::Response& res) {
            Request r = record(req);
            nlohmann::json parts = nlohmann::json::array();
            for (const auto& p : r.parts)
                parts.push_back({{"name", p.name}, {"filename", p.filename},
                                 {"contentType", p.contentType}, {"content", p.content}});
            nlohmann::json out = {{"parts", parts}};
            res.set_content(out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
        });
        server.Post(R"(/post/(.+))", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        server.Post(R"(/velta/api/(.+))", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        server.Get(R"(/get/(.+))", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        server.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::string body;
            {
                std::lock_guard lock(mutex);
                auto it = files.find(req.matches[1].str());
                if (it == files.end()) {
                    res.status = 404;
                    res.set_content("no such file", "text/plain");
                    return;
                }
                // Copied so that serve, which may pause between pieces, runs without the mutex and
                // does not hold up setFile or other requests.
                body = it->second;
            }
            serve(req, res, std::move(body));
        });
        // The pattern must match the whole path, so "/bytes/abc" finds no route and stoul is given
        // digits only.
        server.Get(R"(/bytes/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            serve(req, res, patternBytes(std::stoul(req.matches[1].str())));
        });
        server.Get(R"(/slow/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // The result is ignored: a wait cut short by a stop still goes on to answer "done".
            pause(std::stol(req.matches[1].str()));
            res.set_content("done", "text/plain");
        });
        server.Get(R"(/broken/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            size_t n = std::stoul(req.matches[1].str());
            auto body = std::make_shared<std::string>(patternBytes(n));
            res.set_content_provider(n, "application/octet-stream",
                                     [body](size_t offset, size_t, httplib::DataSink& sink) {
                                         // For n = 100 the first call writes 50 bytes and the
                                         // next, at offset 50, returns false, leaving the client
                                         // short of the declared length.
                                         if (offset >= body->size() / 2) return false;  // cut the connection
                                         return sink.write(body->data() + offset, body->size() / 2 - offset);
                                     });
        });
        server.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = std::stoi(req.matches[1].str());
            res.set_content("status " + req.matches[1].str(), "text/plain");
        });
        server.Get("/redirect", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_redirect(req.get_param_value("to"));
        });
        server.Get("/json", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::lock_guard lock(mutex);
            res.set_content(json, "application/json");
        });
    }
};

std::string TestHttpServer::Request::header(const std::string& lowerCaseName) const {
    auto it = headers.find(lowerCaseName);
    return it == headers.end() ? std::string() : it->second;
}

std::string TestHttpServer::Request::param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

TestHttpServer::TestHttpServer() : impl_(std::make_unique<Impl>()) {
    impl_->routes();
    // Shared clients keep their connections open, and the server's stop
    // waits for every open connection to go idle past its keep-alive limit:
    // one request a connection lets a stop end at once.
    impl_->server.set_keep_alive_max_count(1);
    // Binding before the thread starts makes the port known, and url() usable, as soon as the
    // constructor returns.
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test HTTP server: cannot bind 127.0.0.1");
    // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
    // The flag goes first so that sleeping answers wake up, then the listening ends, and the join
    // waits for it. Destroying Impl with the thread still joinable would terminate the program.
    impl_->stopping = true;
    impl_->server.stop();
    impl_->thread.join();
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::setFile(const std::string& name, std::string bytes) {
    std::lock_guard lock(impl_->mutex);
    impl_->files[name] = std::move(bytes);
}

void TestHttpServer::setJson(std::string body) {
    std::lock_guard lock(impl_->mutex);
    impl_->json = std::move(body);
}

void TestHttpServer::onPost(const std::string& path, std::function<Answer(const Request&)> handler) {
    std::lock_guard lock(impl_->mutex);
    // A second handler for the same path replaces the first. Only paths that a POST route passes
    // to Impl::answer get here: those under /post/ and /velta/api/.
    impl_->handlers["POST " + path] = std::move(handler);
}

void TestHttpServer::onGet(const std::string& path, std::function<Answer(const Request&)> handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers["GET " + path] = std::move(handler);
}

std::vector<TestHttpServer::Request> TestHttpServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

TestHttpServer::Request TestHttpServer::lastRequest() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received.empty() ? Request{} : impl_->received.back();
}

size_t TestHttpServer::requestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received.size();
}

std::string TestHttpServer::patternBytes(size_t n) {
    std::string bytes(n, '\0');
    // The pattern repeats every 251 bytes, which does not line up with power-of-two buffers: byte
    // 256 is 5, not 0, so a block of 256 sent twice or out of place shows.
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

}  // namespace testsupport
