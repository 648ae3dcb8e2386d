/*
 * Shows or hides a label as two reachability monitors report. start creates the monitors,
 * registers the same observer with both and applies their current states; later reports reach
 * apply through that observer. The destructor removes the observers with the tokens kept from
 * start.
 */
#include "templates/catalogue/TemplateNetworkNotice.h"

#include "platform/foundation/Settings.h"

namespace velta {

TemplateNetworkNotice::~TemplateNetworkNotice() {
    *alive_ = false;
    if (hostReachability) hostReachability->removeObserver(hostToken_);
    if (internetReachability) internetReachability->removeObserver(internetToken_);
}

void TemplateNetworkNotice::start(const std::shared_ptr<ui::Label>& label) {
    label_ = label;
    std::weak_ptr<bool> alive = alive_;
    // The weak pointer expires with the notice, so a report arriving after that returns before
    // `this` is used.
    auto observer = [this, alive](net::Reachability&, net::ReachabilityStatus status) {
        if (alive.lock()) apply(status);
    };
    // A second start keeps the running monitors and adds no second observer; only the label
    // changes.
    if (!hostReachability) {
        hostReachability = net::Reachability::forHost(
            foundation::Settings::text("reachabilityHost").value_or("www.debian.org"));
        hostToken_ = hostReachability->addObserver(observer);
        hostReachability->startNotifier();
    }
    if (!internetReachability) {
        internetReachability = net::Reachability::forInternetConnection();
        internetToken_ = internetReachability->addObserver(observer);
        internetReachability->startNotifier();
    }
    apply(hostReachability->currentStatus());
    // Applied last, so this state wins at the start: host unreachable but Wi-Fi up leaves the
    // label hidden.
    apply(internetReachability->currentStatus());
}

void TemplateNetworkNotice::apply(net::ReachabilityStatus status) {
    switch (status) {
        case net::ReachabilityStatus::NotReachable: isInternetAvailable = false; break;
        case net::ReachabilityStatus::ReachableViaWiFi:
        case net::ReachabilityStatus::ReachableViaWWAN: isInternetAvailable = true; break;
    }
    if (auto label = label_.lock()) label->setHidden(isInternetAvailable);
}

}  // namespace velta
