#pragma once
// Network availability: whether the internet, or one host, can be reached
// now, and how.
//
// On Linux a connection counts when a non-loopback interface that is up
// holds a default route (IPv4 or IPv6); a wireless interface counts as
// Wi-Fi, a "wwan"/"ppp" one as cellular, any other (wired) as Wi-Fi. A host
// monitor answers like the internet monitor, except that loopback hosts are
// always reachable. Tests and settings may force a status with setOverride.
//
// Change notifications: while a monitor's notifier runs, it looks again on
// every tick of a main-loop timer (and at once when the override changes);
// on a change it calls its observers on the main thread and posts
// foundation::notifications::kReachabilityChanged with the monitor as sender
// and userInfo "status" (int64_t).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/RunLoop.h"

namespace net {

enum class ReachabilityStatus : int { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    using Observer = std::function<void(Reachability&, ReachabilityStatus)>;

    static std::shared_ptr<Reachability> forInternetConnection();
    static std::shared_ptr<Reachability> forHost(std::string host);
    // True when the internet status is anything but NotReachable.
    static bool connected();

    ~Reachability();

    ReachabilityStatus currentStatus() const;
    const std::string& host() const { return host_; }  // empty for the internet monitor

    int addObserver(Observer observer);  // returns a token for removeObserver
    void removeObserver(int token);
    // Starts looking every `intervalSeconds` (main thread). Returns false when already running.
    bool startNotifier(double intervalSeconds = 2.0);
    void stopNotifier();

    // Forces every monitor's status (nothing: look at the system again).
    static void setOverride(std::optional<ReachabilityStatus> status);
    // Reads proc/net/route, proc/net/ipv6_route and sys/class/net/ under
    // `root` instead of "/" (tests).
    static void setSystemRoot(std::filesystem::path root);
    // The internet status as the system reports it, without the override.
    static ReachabilityStatus systemStatus();

private:
    explicit Reachability(std::string host) : host_(std::move(host)) {}
    void check();  // main thread: compares and notifies

    std::string host_;
    std::map<int, Observer> observers_;
    int nextToken_ = 1;
    std::shared_ptr<foundation::Timer> timer_;
    std::optional<ReachabilityStatus> lastStatus_;
};

}  // namespace net
