#pragma once
// The no-connection notice of the template grids: two monitors, one for a
// public web host (the "reachabilityHost" setting) and one for the internet
// connection. Not reachable sets isInternetAvailable false, Wi-Fi or mobile
// sets it true; whichever monitor reported last decides, and the label is
// hidden exactly when the connection is available. Nothing else reads it:
// requests go out regardless.

#include <memory>

#include "platform/net/Reachability.h"
#include "platform/ui/Label.h"

namespace velta {

class TemplateNetworkNotice {
public:
    TemplateNetworkNotice() = default;
    ~TemplateNetworkNotice();
    TemplateNetworkNotice(const TemplateNetworkNotice&) = delete;
    TemplateNetworkNotice& operator=(const TemplateNetworkNotice&) = delete;

    // Starts both monitors and applies their current states to `label`.
    void start(const std::shared_ptr<ui::Label>& label);
    void apply(net::ReachabilityStatus status);

    bool isInternetAvailable = true;
    std::shared_ptr<net::Reachability> hostReachability, internetReachability;

private:
    std::weak_ptr<ui::Label> label_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int hostToken_ = 0, internetToken_ = 0;
};

}  // namespace velta
