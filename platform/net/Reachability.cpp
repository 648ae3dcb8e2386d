/*
 * Derives a connection status from the route tables and sysfs, and tells observers when it
 * changes. currentStatus() asks the override first, then the loopback test, then systemStatus(),
 * which classifies the interfaces found by defaultRouteInterfaces(). A repeating timer and
 * setOverride() both lead to check(), which compares with lastStatus_ and notifies. The mutex
 * guards only the process-wide override, root and monitor list; a monitor's observers, timer and
 * last status have no lock and belong to the main thread.
 */
#include "platform/net/Reachability.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/net/Url.h"

namespace net {

namespace fs = std::filesystem;

namespace {

struct Shared {
    std::mutex mutex;
    std::optional<ReachabilityStatus> override;
    fs::path root = "/";
    // Weak references, so that being listed here does not keep a monitor alive.
    std::vector<std::weak_ptr<Reachability>> monitors;
};

Shared& shared() {
    static Shared* s = new Shared();
    return *s;
}

// A file that cannot be opened gives an empty line, which classify() then takes as not reachable.
std::string readLine(const fs::path& p) {
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    return line;
}

// Interfaces holding a default route, from the IPv4 and IPv6 route tables.
std::vector<std::string> defaultRouteInterfaces(const fs::path& root) {
    std::vector<std::string> names;
    std::ifstream v4(root / "proc/net/route");
    std::string line;
    std::getline(v4, line);  // header
    while (std::getline(v4, line)) {
        std::istringstream in(line);
        std::string iface, destination, gateway, flags;
        if (!(in >> iface >> destination >> gateway >> flags)) continue;
        // Flags are hexadecimal text: "0003" parses to 3, whose lowest bit is set, so the route is
        // up.
        unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        if (destination == "00000000" && (f & 0x1)) names.push_back(iface);  // RTF_UP
    }
    std::ifstream v6(root / "proc/net/ipv6_route");
    while (std::getline(v6, line)) {
        std::istringstream in(line);
        std::vector<std::string> fields;
        for (std::string f; in >> f;) fields.push_back(f);
        // The flags and the interface name are fields 8 and 9, so a shorter line cannot be used.
        // An interface with both IPv4 and IPv6 default routes is listed twice, which does not
        // change the result.
        if (fields.size() < 10) continue;
        bool isDefault = fields[0] == std::string(32, '0') && fields[1] == "00";
        unsigned long f = std::strtoul(fields[8].c_str(), nullptr, 16);
        if (isDefault && (f & 0x1) && !(f & 0x200)) names.push_back(fields[9]);  // up, not a reject route
    }
    return names;
}

ReachabilityStatus classify(const fs::path& root, const std::string& iface) {
    if (iface == "lo") return ReachabilityStatus::NotReachable;
    fs::path dev = root / "sys/class/net" / iface;
    std::string state = readLine(dev / "operstate");
    // The state "unknown" passes because some drivers never report an operational state even while
    // they carry traffic.
    if (state != "up" && state != "unknown") return ReachabilityStatus::NotReachable;
    std::error_code ec;
    if (fs::exists(dev / "wireless", ec) || fs::exists(dev / "phy80211", ec)) return ReachabilityStatus::ReachableViaWiFi;
    if (iface.rfind("wwan", 0) == 0 || iface.rfind("ppp", 0) == 0) return ReachabilityStatus::ReachableViaWWAN;
    return ReachabilityStatus::ReachableViaWiFi;
}

}  // namespace

ReachabilityStatus Reachability::systemStatus() {
    fs::path root;
    {
        // The root is copied so that the files are read without holding the mutex.
        std::lock_guard lock(shared().mutex);
        root = shared().root;
    }
    ReachabilityStatus best = ReachabilityStatus::NotReachable;
    for (const auto& iface : defaultRouteInterfaces(root)) {
        ReachabilityStatus s = classify(root, iface);
        if (s == ReachabilityStatus::ReachableViaWiFi) return s;  // preferred over cellular
        // A cellular result is only remembered, as a later interface may still be Wi-Fi: ppp0
        // followed by eth0 gives ReachableViaWiFi.
        if (s != ReachabilityStatus::NotReachable) best = s;
    }
    return best;
}

std::shared_ptr<Reachability> Reachability::forInternetConnection() { return forHost(""); }

std::shared_ptr<Reachability> Reachability::forHost(std::string host) {
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<Reachability> monitor(new Reachability(std::move(host)));
    std::lock_guard lock(shared().mutex);
    auto& list = shared().monitors;
    // Dropping dead entries on each registration keeps the list from growing with short-lived
    // monitors, such as those connected() makes.
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& w) { return w.expired(); }), list.end());
    list.push_back(monitor);
    return monitor;
}

Reachability::~Reachability() {
    if (timer_) timer_->invalidate();
}

bool Reachability::connected() {
    return forInternetConnection()->currentStatus() != ReachabilityStatus::NotReachable;
}

// A forced status wins even for loopback hosts. The lock must end before systemStatus(), which
// takes the same non-recursive mutex.
ReachabilityStatus Reachability::currentStatus() const {
    {
        std::lock_guard lock(shared().mutex);
        if (shared().override) return *shared().override;
    }
    if (Url::isLoopbackHost(host_)) return ReachabilityStatus::ReachableViaWiFi;
    return systemStatus();
}

int Reachability::addObserver(Observer observer) {
    int token = nextToken_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

void Reachability::removeObserver(int token) { observers_.erase(token); }

bool Reachability::startNotifier(double intervalSeconds) {
    if (timer_ && timer_->isValid()) return false;
    // The status at the start is the baseline, so observers hear of later changes and not of the
    // initial state.
    lastStatus_ = currentStatus();
    // The timer holds the monitor weakly; a strong reference would form a cycle through timer_ and
    // keep the monitor alive.
    std::weak_ptr<Reachability> weak = weak_from_this();
    timer_ = foundation::RunLoop::main().schedule(intervalSeconds, true, [weak](foundation::Timer& t) {
        if (auto self = weak.lock())
            self->check();
        else
            t.invalidate();
    });
    return true;
}

void Reachability::stopNotifier() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    lastStatus_.reset();
}

void Reachability::check() {
    // setOverride() reaches monitors whose notifier is not running as well; they stay silent.
    if (!timer_ || !timer_->isValid()) return;
    ReachabilityStatus now = currentStatus();
    if (lastStatus_ == now) return;
    // Stored before the observers run, so a nested check() with the same status does not notify
    // again.
    lastStatus_ = now;
    auto self = shared_from_this();  // observers may drop their last reference
    // Observers may add or remove entries while the copy is walked; one removed during the round
    // is still called in it.
    auto observers = observers_;
    for (auto& [token, observer] : observers)
        if (observer) observer(*this, now);
    foundation::NotificationCenter::defaultCenter().post(
        foundation::notifications::kReachabilityChanged, {{"status", static_cast<int64_t>(now)}}, this);
}

void Reachability::setOverride(std::optional<ReachabilityStatus> status) {
    std::vector<std::weak_ptr<Reachability>> monitors;
    {
        std::lock_guard lock(shared().mutex);
        shared().override = status;
        monitors = shared().monitors;
    }
    // check() belongs to the main thread, while the override may be set elsewhere. Monitors
    // destroyed before the block runs are skipped.
    foundation::dispatchMain([monitors] {
        for (auto& weak : monitors)
            if (auto m = weak.lock()) m->check();
    });
}

void Reachability::setSystemRoot(fs::path root) {
    std::lock_guard lock(shared().mutex);
    shared().root = std::move(root);
}

}  // namespace net
