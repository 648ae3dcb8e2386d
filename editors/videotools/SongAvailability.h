#pragma once
// The two network monitors of the song screens: one watching an outside
// host (the "reachabilityHost" setting), one the device's connection. At
// start the host monitor's status is applied, then the internet monitor's,
// so the internet's counts; later changes of either are applied as they
// come.
//
// configureByAvailability: not reachable clears the flag and shows the
// no-connection label; Wi-Fi or mobile sets it and hides the label.

#include <functional>
#include <memory>

#include "platform/net/Reachability.h"
#include "platform/ui/Label.h"

namespace velta::songs {

class SongAvailability {
public:
    using Apply = std::function<void(net::ReachabilityStatus)>;
    SongAvailability() = default;
    SongAvailability(const SongAvailability&) = delete;
    SongAvailability& operator=(const SongAvailability&) = delete;
    ~SongAvailability();

    void start(Apply apply);

    std::shared_ptr<net::Reachability> hostAvailability, internetAvailability;

private:
    int hostToken_ = 0, internetToken_ = 0;
};

void configureByAvailability(net::ReachabilityStatus status, bool& isInternetAvailable, ui::Label* label);

}  // namespace velta::songs
