#pragma once
// A real HTTP server on 127.0.0.1 for tests, on an ephemeral port, running in
// its own threads for the lifetime of the object.
//
//   testsupport::TestHttpServer server;
//   client.get(server.url("/status/404"), ...);
//
// Routes (any path not listed answers 404):
//   POST /echo            answers 200 with JSON {"method", "path", "query",
//                         "headers": {lower-case name: value}, "body"}
//   POST /multipart       answers 200 with JSON {"parts": [{"name", "filename",
//                         "contentType", "content"}]} as the server parsed them
//   GET  /files/<name>    a file added with setFile (404 when none)
//   GET  /bytes/<n>       n bytes, byte i = i % 251, with Content-Length
//   GET  /slow/<ms>       waits ms milliseconds, then answers "done"
//   GET  /broken/<n>      declares n bytes, sends half of them, closes
//   GET  /status/<code>   answers that status with the body "status <code>"
//   GET  /redirect?to=X   302 to X
//   GET  /json            answers the JSON set with setJson ({} by default)
//   POST /post/<name>     answered by the handler given to onPost("/post/<name>", ...)
//   POST /velta/api/<name>  the same, for a stand-in of the app's back end
//                         (onPost("/velta/api/<name>", ...); "backEnd" = url(""))
//   GET  /get/<name>      answered by the handler given to onGet("/get/<name>", ...),
//                         which reads the decoded query from Request::params
// Query options on /files and /bytes: chunk=<bytes> and delayMs=<ms> send the
// body in pieces with a pause before each; chunked=1 (on /bytes) leaves out
// Content-Length.
//
// Every request is recorded (method, path, query, headers, body, parsed
// multipart parts) and can be read back with requests() / lastRequest().
//
// The server is Debian's cpp-httplib (a compiled library): test programs get
// it through velta_test_support, linked in platform/net/CMakeLists.txt.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class TestHttpServer {
public:
    struct Part {
        std::string name, filename, contentType, content;
    };
    struct Request {
        std::string method, path, query;
        std::multimap<std::string, std::string> params;   // the query, decoded
        std::multimap<std::string, std::string> headers;  // names in lower case
        std::string body;
        std::vector<Part> parts;
        std::string header(const std::string& lowerCaseName) const;
        std::string param(const std::string& name) const;  // empty when absent
    };
    struct Answer {
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
    };

    TestHttpServer();   // starts listening; throws when it cannot
    ~TestHttpServer();  // stops, cutting short slow answers
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path
    std::string url(const std::string& path) const;

    void setFile(const std::string& name, std::string bytes);
    void setJson(std::string body);
    // Answers POST <path> with what `handler` returns for the request.
    void onPost(const std::string& path, std::function<Answer(const Request&)> handler);
    // Answers GET <path> (any query) with what `handler` returns for the request.
    void onGet(const std::string& path, std::function<Answer(const Request&)> handler);

    std::vector<Request> requests() const;
    Request lastRequest() const;  // an empty request when none came yet
    size_t requestCount() const;

    // The bytes /bytes/<n> sends.
    static std::string patternBytes(size_t n);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace testsupport
