/*
 * Checks how the network status is derived from routing tables and interface states, and how
 * changes are reported. The fixture writes fake route and interface files below a temporary system
 * root; tests then read the status directly or let a notifier poll while they advance the clock.
 * The system root and the override are static settings that apply to every monitor, so they must
 * be put back after each test.
 */
#include "platform/net/Reachability.h"

#include <fstream>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "tests/support/AppTest.h"

namespace {

namespace fs = std::filesystem;
using net::Reachability;
using Status = net::ReachabilityStatus;

const char* kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// A fake /proc and /sys describing the machine's interfaces.
class ReachabilityTest : public testsupport::AppTest {
protected:
    // The root is redirected first, then an empty routing table is written there, so a test starts
    // without any route.
    void SetUp() override {
        AppTest::SetUp();
        Reachability::setSystemRoot(tempDir_ / "sys-root");
        setRoutes({});
    }
    // SetUp does not clear the override, so one left in place here would decide the status in
    // later tests of the same process.
    void TearDown() override {
        Reachability::setOverride(std::nullopt);
        Reachability::setSystemRoot("/");
        AppTest::TearDown();
    }
    fs::path root() { return tempDir_ / "sys-root"; }

    // A destination of 00000000 marks a default route. The default flags describe a route that is
    // up; the "route not up" row replaces them with 0000.
    struct Route {
        std::string iface, destination;
        std::string flags = "0003";
    };
    // Opening the streams truncates both files, so each call replaces all earlier routes instead
    // of adding to them. The streams close on return, so a status read afterwards sees complete
    // files.
    void setRoutes(const std::vector<Route>& routes, const std::vector<std::string>& ipv6DefaultIfaces = {}) {
        fs::create_directories(root() / "proc/net");
        std::ofstream v4(root() / "proc/net/route");
        v4 << kRouteHeader;
        for (auto& r : routes)
            v4 << r.iface << "\t" << r.destination << "\t0101A8C0\t" << r.flags << "\t0\t0\t100\t00000000\t0\t0\t0\n";
        std::ofstream v6(root() / "proc/net/ipv6_route");
        for (auto& iface : ipv6DefaultIfaces)
            v6 << std::string(32, '0') << " 00 " << std::string(32, '0') << " 00 "
               << "fe800000000000000000000000000001 00000400 00000001 00000000 00000003 " << iface << "\n";
    }
    // Calling this again rewrites the state, but the wireless folder is only ever created: an
    // interface once made wireless stays so for the rest of the test.
    void setInterface(const std::string& iface, const std::string& state, bool wireless = false) {
        fs::path dev = root() / "sys/class/net" / iface;
        fs::create_directories(dev);
        std::ofstream(dev / "operstate") << state << "\n";
        if (wireless) fs::create_directories(dev / "wireless");
    }
};

TEST_F(ReachabilityTest, StatusFollowsTheDefaultRouteAndItsInterface) {
    struct Case {
        const char* what;
        std::vector<Route> routes;
        std::vector<std::string> ipv6;
        Status expected;
    } cases[] = {
        {"no routes", {}, {}, Status::NotReachable},
        {"wired default route", {{"eth0", "00000000"}}, {}, Status::ReachableViaWiFi},
        {"wireless", {{"wlan0", "00000000"}}, {}, Status::ReachableViaWiFi},
        {"cellular only", {{"wwan0", "00000000"}}, {}, Status::ReachableViaWWAN},
        {"cellular and wireless", {{"wwan0", "00000000"}, {"wlan0", "00000000"}}, {}, Status::ReachableViaWiFi},
        {"interface down", {{"eth1", "00000000"}}, {}, Status::NotReachable},
        {"route not up", {{"eth0", "00000000", "0000"}}, {}, Status::NotReachable},
        {"local network only", {{"eth0", "0001A8C0"}}, {}, Status::NotReachable},
        {"loopback only", {{"lo", "00000000"}}, {}, Status::NotReachable},
        {"IPv6 default route", {}, {"eth0"}, Status::ReachableViaWiFi},
    };
    // The interfaces stay the same for all rows; only the routes change. wwan0 must count as
    // usable although its state is "unknown", while lo, in the same state, must not.
    setInterface("eth0", "up");
    setInterface("eth1", "down");
    setInterface("wlan0", "up", true);
    setInterface("wwan0", "unknown");
    setInterface("lo", "unknown");
    for (auto& c : cases) {
        setRoutes(c.routes, c.ipv6);
        EXPECT_EQ(Reachability::forInternetConnection()->currentStatus(), c.expected) << c.what;
        EXPECT_EQ(Reachability::connected(), c.expected != Status::NotReachable) << c.what;
    }
}

TEST_F(ReachabilityTest, NotifierReportsChangesOnce) {
    setInterface("eth0", "up");
    setRoutes({{"eth0", "00000000"}});
    auto monitor = Reachability::forInternetConnection();
    std::vector<Status> seen;
    std::vector<int64_t> posted;
    monitor->addObserver([&](Reachability& r, Status s) {
        EXPECT_EQ(&r, monitor.get());
        EXPECT_TRUE(loop().isMainThread());
        seen.push_back(s);
    });
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::notifications::kReachabilityChanged, [&](const foundation::Notification& n) {
            EXPECT_EQ(n.sender, monitor.get());
            if (auto s = n.value<int64_t>("status")) posted.push_back(*s);
        });
    // The interval is 2 seconds. Starting a notifier that already runs returns false.
    ASSERT_TRUE(monitor->startNotifier(2));
    EXPECT_FALSE(monitor->startNotifier(2));

    advance(2);
    EXPECT_TRUE(seen.empty());  // nothing changed
    setInterface("eth0", "down");
    // The first step lets the notifier see the change, the second polls an unchanged state, so
    // exactly one report is expected.
    advance(2);
    advance(2);
    EXPECT_EQ(seen, std::vector<Status>{Status::NotReachable});
    // The notification carries the status as an integer; NotReachable arrives as 0.
    EXPECT_EQ(posted, std::vector<int64_t>{0});

    Reachability::setOverride(Status::ReachableViaWWAN);
    // No time passes here, so the override must be reported without waiting for the next poll.
    // eth0 is still down, so the new status comes from the override alone.
    advance(0);
    EXPECT_EQ(seen, (std::vector<Status>{Status::NotReachable, Status::ReachableViaWWAN}));
    EXPECT_TRUE(Reachability::connected());

    monitor->stopNotifier();
    Reachability::setOverride(Status::NotReachable);
    advance(4);
    EXPECT_EQ(seen.size(), 2u);  // stopped: no more calls
    EXPECT_FALSE(Reachability::connected());
}

TEST_F(ReachabilityTest, HostMonitorsAndTheOverride) {
    // There are no routes in this test, so the remote host is unreachable until an override says
    // otherwise.
    auto local = Reachability::forHost("127.0.0.1");
    auto remote = Reachability::forHost("example.com");
    EXPECT_EQ(local->host(), "127.0.0.1");
    EXPECT_EQ(local->currentStatus(), Status::ReachableViaWiFi);  // loopback needs no route
    EXPECT_EQ(remote->currentStatus(), Status::NotReachable);

    Reachability::setOverride(Status::ReachableViaWWAN);
    EXPECT_EQ(remote->currentStatus(), Status::ReachableViaWWAN);
    Reachability::setOverride(Status::NotReachable);
    EXPECT_EQ(local->currentStatus(), Status::NotReachable);  // flight mode cuts every host
    Reachability::setOverride(std::nullopt);
    EXPECT_EQ(remote->currentStatus(), Status::NotReachable);
}

}  // namespace
