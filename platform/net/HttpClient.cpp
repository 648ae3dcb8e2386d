/*
 * Runs data requests and file downloads on one worker thread that drives a libcurl multi handle.
 * The calling thread checks the address, sets up a Transfer with its easy handle and passes
 * ownership to the worker's queue. From then on libcurl calls back into the Transfer on the worker
 * thread, filling a body in memory or a temporary file. Each transfer ends in finishTransfer(),
 * which settles the error, and deliver(), which frees the Transfer and queues the completion on
 * the main queue. Refused requests skip the worker and go straight to deliver(), so callers get
 * their answer the same way.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Url.h"

namespace net {

namespace fs = std::filesystem;

// One transfer, owned by the worker from start to finish.
struct HttpClient::Transfer {
    // Shared with the caller, who may cancel through it at any time; the worker polls
    // isCancelled() instead of being told.
    std::shared_ptr<HttpTask> task;
    bool isDownload = false;
    // isDownload decides which of these two is filled in; method() and maxBodyBytes() hide the
    // choice from the shared steps.
    HttpRequest request;     // data requests
    DownloadRequest download;  // downloads
    Completion completion;
    Url url;

    // libcurl keeps raw pointers to the header list, errorBuffer, response and this object, so a
    // Transfer must stay at one heap address while the handle is in use. Moving the unique_ptr is
    // fine, moving the Transfer is not.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HttpResponse response;

    // A failure decided inside a callback (which then aborts the transfer).
    HttpError callbackError = HttpError::None;
    // Kept apart from libcurl's result because an aborting callback yields only a generic code,
    // which would lose the real reason.
    std::string callbackErrorText;

    // Downloads.
    fs::path destination, tempPath;
    // -1 while no file is open. Set together with tempPath and destination once openDownloadFile()
    // has succeeded.
    int fd = -1;
    size_t received = 0;
    double reportedFraction = 0;
    std::shared_ptr<std::function<void(double)>> progress;

    const std::string& method() const { return isDownload ? kGet : request.method; }
    size_t maxBodyBytes() const { return isDownload ? download.maxBodyBytes : request.maxBodyBytes; }

    // Also the cleanup path of a failed download: a tempPath that is still set is a file not yet
    // renamed, so it goes. finishDownload() clears tempPath on success to keep the file. The easy
    // handle must already be out of the multi handle, which Worker::finish() sees to.
    ~Transfer() {
        if (fd >= 0) ::close(fd);
        if (!tempPath.empty()) {
            std::error_code ec;
            fs::remove(tempPath, ec);
        }
        if (headerList) curl_slist_free_all(headerList);
        if (easy) curl_easy_cleanup(easy);
    }

    // method() returns a reference, so the download case needs a string that outlives the call.
    static inline const std::string kGet = "GET";
};

namespace {

// Overwrites any earlier error, so callers test ok() first where the first failure should win.
void fail(HttpResponse& response, HttpError error, std::string text) {
    response.error = error;
    response.errorText = std::move(text);
}

// Strips blanks in front and blanks plus line ends behind: " text/html\r\n" gives "text/html".
// Text made only of blanks gives an empty string, as the bounds checks stop both loops.
std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}

// write() may take less than it was given: if 4 of 10 bytes go out, the next round sends 6 from
// data + 4. An interrupted call is retried. A result of 0 counts as failure, since looping on it
// might never end. On a negative result errno is left for the caller's message.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// The steps of a transfer, shared by the client and its worker.
struct HttpClient::Ops {
    static size_t onData(char* data, size_t size, size_t count, void* user);
    static int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);
    static void reportProgress(Transfer& t, double fraction);
    static bool openDownloadFile(Transfer& t);
    static void configure(Transfer& t, const std::string& address);
    static void finishTransfer(Transfer& t, CURLcode code);
    static void finishDownload(Transfer& t);
    static void deliver(std::unique_ptr<Transfer> t);
};

// ---------------------------------------------------------------------------
// The worker: one thread driving a curl multi handle.

class HttpClient::Worker {
public:
    Worker() {
        static std::once_flag once;
        // Global setup must come before any other libcurl use and run once per process, however
        // many clients exist. Building the worker in the client's constructor guarantees that
        // configure() finds it done.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
        // Started last, since run() uses multi_ at once.
        thread_ = std::thread([this] { run(); });
    }

    // Blocks until the worker has cancelled and delivered all it still holds. The multi handle is
    // freed only after the join, when no thread uses it and finish() has taken every easy handle
    // out.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            quitting_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
    }

    void add(std::unique_ptr<Transfer> transfer) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(transfer));
        }
        // Cuts short the poll in run() so that a new transfer starts without waiting out the 100
        // ms. This is a multi call libcurl allows from another thread.
        curl_multi_wakeup(multi_);
    }

    // Counts queued transfers and those the worker holds, from any thread.
    size_t activeCount() const {
        std::lock_guard lock(mutex_);
        return incoming_.size() + running_;
    }

private:
    // One pass takes in new work, drops cancelled transfers, lets libcurl move data, then delivers
    // what has ended. Dropping comes before performing, so a transfer cancelled while queued ends
    // without sending anything.
    void run() {
        for (;;) {
            bool quitting = takeIncoming();
            if (quitting) {
                // Includes the batch just taken in, so dropCancelled() can finish everything in
                // this same pass and the loop can end with a completion queued for each.
                for (auto& [easy, t] : active_) t->task->cancel();
            }
            dropCancelled();
            int stillRunning = 0;
            curl_multi_perform(multi_, &stillRunning);
            collectFinished();
            if (quitting && active_.empty()) return;
            // Wakes on socket activity, on curl_multi_wakeup() or after 100 ms. The limit matters
            // for cancelling, which has no wakeup here: a stalled transfer is noticed on the next
            // pass.
            curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
        }
    }

    // Moves new transfers into the multi handle. Returns whether the client is quitting.
    bool takeIncoming() {
        std::deque<std::unique_ptr<Transfer>> batch;
        bool quitting;
        {
            std::lock_guard lock(mutex_);
            // Swapping keeps the lock short: the libcurl calls below run without it, so add()
            // isn't held up by them.
            batch.swap(incoming_);
            quitting = quitting_;
            // Raised under the same lock that empties the queue, so activeCount() can't see a
            // moment when the batch is in neither number.
            running_ += batch.size();
        }
        for (auto& t : batch) {
            // Read before the move below, because the order in which emplace()'s arguments are
            // evaluated must not matter.
            CURL* easy = t->easy;
            curl_multi_add_handle(multi_, easy);
            active_.emplace(easy, std::move(t));
        }
        return quitting;
    }

    void dropCancelled() {
        for (auto it = active_.begin(); it != active_.end();) {
            if (it->second->task->isCancelled()) {
                // Taken out of the map before finish(), which destroys the Transfer; erase() gives
                // the iterator to go on with.
                auto t = std::move(it->second);
                it = active_.erase(it);
                finish(std::move(t), CURLE_ABORTED_BY_CALLBACK);
            } else {
                ++it;
            }
        }
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active_.find(msg->easy_handle);
            if (it == active_.end()) continue;
            // Copied now because the message is no longer valid once finish() removes the handle
            // from the multi handle.
            CURLcode code = msg->data.result;
            auto t = std::move(it->second);
            active_.erase(it);
            finish(std::move(t), code);
        }
    }

    // The common end for cancelled and completed transfers. The handle leaves the multi handle
    // first, since deliver() destroys the Transfer and with it the easy handle.
    void finish(std::unique_ptr<Transfer> t, CURLcode code) {
        curl_multi_remove_handle(multi_, t->easy);
        Ops::finishTransfer(*t, code);
        Ops::deliver(std::move(t));
        // Counted as running until its answer is on the main queue.
        std::lock_guard lock(mutex_);
        --running_;
    }

    mutable std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    size_t running_ = 0;
    bool quitting_ = false;
    CURLM* multi_ = nullptr;
    // Keyed by easy handle, which is how libcurl names a finished transfer in its messages.
    std::map<CURL*, std::unique_ptr<Transfer>> active_;  // worker thread only
    std::thread thread_;
};

// ---------------------------------------------------------------------------
// libcurl callbacks (worker thread).

namespace {

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto& response = *static_cast<HttpResponse*>(user);
    std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        response.headers.clear();  // a new answer (after a redirect or 100 Continue)
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    return size * count;
}

}  // namespace

// Takes one piece of the body. Returning anything but the full count makes libcurl abort, so each
// failure records its reason in callbackError before returning 0.
size_t HttpClient::Ops::onData(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t n = size * count;
    size_t limit = t.maxBodyBytes();
    // Checked before storing, so the limit is never exceeded. With a limit of 1000 and 900
    // received, 100 more bytes pass (1000 is not over) but 200 more fail. This catches bodies
    // whose length was not announced.
    if (limit && t.received + n > limit) {
        t.callbackError = HttpError::TooLarge;
        t.callbackErrorText = "The answer is larger than " + std::to_string(limit) + " bytes.";
        return 0;
    }
    if (t.isDownload) {
        // Opened only when bytes arrive, because the status and headers that choose the
        // destination are known by then.
        if (t.fd < 0 && !openDownloadFile(t)) return 0;
        if (!writeAll(t.fd, data, n)) {
            t.callbackError = HttpError::File;
            t.callbackErrorText = "Could not write " + t.tempPath.string() + ": " + std::strerror(errno);
            return 0;
        }
    } else {
        t.response.body.append(data, n);
    }
    t.received += n;
    return n;
}

int HttpClient::Ops::onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    // Any nonzero return aborts the transfer, so a cancel takes effect while data is flowing, too.
    if (t.task->isCancelled()) return 1;
    // Without an open file the answer hasn't been accepted as a 2xx yet, and without a total there
    // is no fraction to compute.
    if (!t.isDownload || t.fd < 0 || total <= 0) return 0;
    double fraction = std::min(1.0, static_cast<double>(now) / static_cast<double>(total));
    // Reports at steps of at least 0.01, to spare the main queue a block per callback. For 200
    // bytes, 1 byte (0.005) is silent and 2 bytes (0.01) are reported. The second test lets the
    // final 1 through when the last report was, say, 0.995.
    if (fraction >= t.reportedFraction + 0.01 || (fraction >= 1 && t.reportedFraction < 1))
        reportProgress(t, fraction);
    return 0;
}

void HttpClient::Ops::reportProgress(Transfer& t, double fraction) {
    t.reportedFraction = fraction;
    // Captures shared pointers and no reference to the Transfer, which may be gone when the main
    // queue runs this.
    foundation::dispatchMain([task = t.task, progress = t.progress, fraction] {
        task->fraction_ = fraction;
        if (progress && *progress) (*progress)(fraction);
    });
}

// Called on the first body byte (or at the end for an empty body): the
// status must be 2xx, then the destination is chosen and a temporary file
// opened beside it.
bool HttpClient::Ops::openDownloadFile(Transfer& t) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    // Tested before the destination callback runs, so that callback sees 2xx answers only and an
    // error page never reaches the disk.
    if (status < 200 || status >= 300) {
        t.callbackError = HttpError::Status;
        t.callbackErrorText = "The server answered with status " + std::to_string(status) + ".";
        return false;
    }
    HttpResponse head;
    head.name = t.download.name;
    head.status = status;
    head.headers = t.response.headers;
    fs::path destination = t.download.destination ? t.download.destination(head) : fs::path();
    if (destination.empty() || !destination.has_filename()) {
        t.callbackError = HttpError::File;
        t.callbackErrorText = "The download has no destination file.";
        return false;
    }
    std::error_code ec;
    // The error is ignored here because a missing folder makes mkostemp() fail just below, where
    // it is reported.
    fs::create_directories(destination.parent_path(), ec);
    // For "/a/b.zip" this gives "/a/.b.zip.part-XXXXXX". Staying in the same folder keeps the
    // later rename within one file system, where it needs no copy.
    std::string pattern = (destination.parent_path() / ("." + destination.filename().string() + ".part-XXXXXX")).string();
    // Replaces the X's in `pattern` itself, which then holds the real name. The file is created
    // readable and writable by its owner only, and the rename keeps that mode.
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        t.callbackError = HttpError::File;
        t.callbackErrorText = "Could not create a file beside " + destination.string() + ": " + std::strerror(errno);
        return false;
    }
    t.fd = fd;
    t.tempPath = pattern;
    t.destination = destination;
    return true;
}

// ---------------------------------------------------------------------------
// Setting up and finishing transfers.

HttpClient& HttpClient::shared() {
    // Never deleted, so no destructor has to join the worker during process exit.
    static HttpClient* client = new HttpClient();  // lives for the whole process
    return *client;
}

// Defined here, as is the destructor, because unique_ptr needs the complete Worker type.
HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {}
HttpClient::~HttpClient() = default;

size_t HttpClient::activeCount() const { return worker_->activeCount(); }

std::shared_ptr<HttpTask> HttpClient::send(HttpRequest request, Completion completion) {
    auto t = std::make_unique<Transfer>();
    t->task = std::make_shared<HttpTask>(request.name);
    t->completion = std::move(completion);
    t->request = std::move(request);
    return start(std::move(t));
}

std::shared_ptr<HttpTask> HttpClient::postJson(const std::string& url, std::string jsonBody, double timeoutSeconds,
                                               std::string name, Completion completion) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.headers = {{"Accept", "application/json"},
                 {"Content-Type", "application/json"},
                 {"Content-Length", std::to_string(jsonBody.size())}};
    r.body = std::move(jsonBody);
    r.timeoutSeconds = timeoutSeconds;
    r.maxBodyBytes = kMaxJsonAnswerBytes;
    r.name = std::move(name);
    return send(std::move(r), std::move(completion));
}

std::shared_ptr<HttpTask> HttpClient::get(const std::string& url, double timeoutSeconds, std::string name,
                                          Completion completion) {
    HttpRequest r;
    r.url = url;
    r.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
    r.timeoutSeconds = timeoutSeconds;
    r.maxBodyBytes = kMaxJsonAnswerBytes;
    r.name = std::move(name);
    return send(std::move(r), std::move(completion));
}

std::shared_ptr<HttpTask> HttpClient::postMultipart(const std::string& url, const MultipartForm& form,
                                                    double timeoutSeconds, std::string name, Completion completion) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.timeoutSeconds = timeoutSeconds;
    r.maxBodyBytes = kMaxJsonAnswerBytes;
    r.name = std::move(name);
    std::string why;
    // A form that cannot be built never reaches the worker; its reason is delivered as a Refused
    // answer on the main queue.
    if (auto body = form.build(&why)) {
        r.headers = {{"Content-Type", body->contentType}};
        r.body = std::move(body->bytes);
        return send(std::move(r), std::move(completion));
    }
    auto t = std::make_unique<Transfer>();
    t->task = std::make_shared<HttpTask>(r.name);
    t->completion = std::move(completion);
    t->request = std::move(r);
    fail(t->response, HttpError::Refused, why);
    auto task = t->task;
    Ops::deliver(std::move(t));
    return task;
}

std::shared_ptr<HttpTask> HttpClient::download(DownloadRequest request) {
    auto t = std::make_unique<Transfer>();
    t->task = std::make_shared<HttpTask>(request.name);
    t->isDownload = true;
    // Moved out before the request itself is moved, and shared so that progress blocks already
    // queued can outlive the Transfer.
    t->progress = std::make_shared<std::function<void(double)>>(std::move(request.progress));
    t->download = std::move(request);
    return start(std::move(t));
}

// Validates, configures on the calling thread, then hands over. A refused address still returns a
// task and completes through the main queue, never from inside this call.
std::shared_ptr<HttpTask> HttpClient::start(std::unique_ptr<Transfer> t) {
    auto task = t->task;
    const std::string& address = t->isDownload ? t->download.url : t->request.url;
    t->response.name = task->name();
    auto url = Url::parse(address);
    if (!url) {
        fail(t->response, HttpError::Refused, "The address is not a valid absolute http or https address.");
    } else if (!url->isHttp()) {
        fail(t->response, HttpError::Refused,
             "Only http and https addresses are allowed (got \"" + url->scheme + "\").");
    }
    if (!t->response.ok()) {
        Ops::deliver(std::move(t));
        return task;
    }
    t->url = *url;
    Ops::configure(*t, address);
    // The worker may finish and free the Transfer right away, so nothing after this may touch it;
    // `task` was copied for that reason.
    worker_->add(std::move(t));
    return task;
}

void HttpClient::Ops::configure(Transfer& t, const std::string& address) {
    CURL* e = t.easy = curl_easy_init();
    curl_easy_setopt(e, CURLOPT_URL, address.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    // Keeps libcurl from using signals for its timeouts, which is unsuitable in a process with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same two schemes as the first address, which start() alone could
    // not ensure.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    std::string agent = foundation::Bundle::displayName() + "/" + foundation::Bundle::shortVersion();
    curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t.response);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    // Lets libcurl refuse at once when the announced length is too big; onData() covers the rest.
    if (size_t limit = t.maxBodyBytes())
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));

    const HttpHeaders& headers = t.isDownload ? t.download.headers : t.request.headers;
    for (const auto& [key, value] : headers)
        t.headerList = curl_slist_append(t.headerList, (key + ": " + value).c_str());
    // An empty value removes the "Expect: 100-continue" libcurl may add to larger uploads, and
    // with it the wait for the server's go-ahead.
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

    if (t.isDownload) {
        // Downloads have no overall limit, only one on stalling: under 1 byte per second for
        // `idle` seconds ends them as timed out. That option takes whole seconds, so 2.5 becomes
        // 3, while the connect limit stays at 2500 ms.
        long idle = std::max(1L, static_cast<long>(std::ceil(t.download.idleTimeoutSeconds)));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.download.idleTimeoutSeconds * 1000));
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, idle);
        return;
    }
    const HttpRequest& r = t.request;
    // Covers the whole transfer. At least 1, because libcurl reads 0 as no timeout: 0.0004 s would
    // otherwise truncate to 0.
    long timeoutMs = std::max(1L, static_cast<long>(r.timeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    if (r.method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (r.method != "GET" || !r.body.empty()) {
        // libcurl doesn't copy the body, which is why it stays in t.request. The explicit size
        // permits zero bytes inside it. This option implies POST, so other methods, including GET
        // with a body, set their name below.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        if (r.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
}

// Turns libcurl's result into one error, most specific cause first. A cancel wins even over a
// transfer that completed, and a callback's reason wins over the generic code its abort produced.
// For data requests a status such as 404 is no error here; only downloads insist on 2xx.
void HttpClient::Ops::finishTransfer(Transfer& t, CURLcode code) {
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.response.status);
    if (t.task->isCancelled()) {
        fail(t.response, HttpError::Cancelled, "The request was cancelled.");
    } else if (t.callbackError != HttpError::None) {
        fail(t.response, t.callbackError, t.callbackErrorText);
    } else if (code == CURLE_FILESIZE_EXCEEDED) {
        fail(t.response, HttpError::TooLarge,
             "The answer is larger than " + std::to_string(t.maxBodyBytes()) + " bytes.");
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        fail(t.response, HttpError::TimedOut, "The request timed out.");
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        fail(t.response, HttpError::Refused, "Only http and https addresses are allowed.");
    } else if (code != CURLE_OK) {
        // libcurl doesn't fill the buffer for every failure, so the code's general text stands in.
        fail(t.response, HttpError::Transport, t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code));
    }
    if (t.isDownload) finishDownload(t);
    if (!t.response.ok() && t.response.error != HttpError::Cancelled)
        foundation::logf("%s %s failed: %s", t.method().c_str(), t.url.logForm().c_str(),
                         t.response.errorText.c_str());
}

// Moves a complete download into place, or removes what was written.
void HttpClient::Ops::finishDownload(Transfer& t) {
    HttpResponse& r = t.response;
    if (r.ok() && t.fd < 0 && !openDownloadFile(t))  // an empty body, or not 2xx
        fail(r, t.callbackError, t.callbackErrorText);
    // Flushed before the rename, so the final name doesn't appear ahead of the contents reaching
    // the disk.
    if (r.ok() && ::fsync(t.fd) != 0)
        fail(r, HttpError::File, "Could not write " + t.tempPath.string() + ": " + std::strerror(errno));
    if (t.fd >= 0) {
        ::close(t.fd);
        // Keeps the destructor from closing the number again, when it might already belong to
        // another file.
        t.fd = -1;
    }
    if (r.ok()) {
        std::error_code ec;
        // Replaces a file already at the destination in one step. On failure tempPath stays set
        // and the destructor removes the file.
        fs::rename(t.tempPath, t.destination, ec);
        if (ec)
            fail(r, HttpError::File, "Could not move the download to " + t.destination.string() + ": " + ec.message());
        else
            t.tempPath.clear();  // now the destination; nothing to remove
    }
    // Brings progress to 1 for bodies that were empty or had no announced length, before deliver()
    // queues the completion.
    if (r.ok() && t.reportedFraction < 1) reportProgress(t, 1.0);
}

// Hands the answer to the main queue and releases the transfer.
void HttpClient::Ops::deliver(std::unique_ptr<Transfer> t) {
    auto task = t->task;
    task->finished_ = true;
    if (t->isDownload) {
        DownloadResult result;
        result.name = t->response.name;
        result.status = t->response.status;
        result.error = t->response.error;
        result.errorText = t->response.errorText;
        // Left empty on failure, even if a destination had been chosen.
        if (result.ok()) result.path = t->destination;
        auto completion = std::move(t->download.completion);
        t.reset();  // closes and removes any partial file before the caller hears of it
        foundation::dispatchMain([completion = std::move(completion), result = std::move(result)] {
            if (completion) completion(result);
        });
        return;
    }
    auto completion = std::move(t->completion);
    HttpResponse response = std::move(t->response);
    t.reset();
    foundation::dispatchMain([completion = std::move(completion), response = std::move(response)] {
        if (completion) completion(response);
    });
}

}  // namespace net
