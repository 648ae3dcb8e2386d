/*
 * Watches the network through two monitors, one tied to a named host and one to the device's
 * connection, and passes every status from either to the same callback. A separate function turns
 * a status into a flag and the visibility of a label.
 */
#include "editors/videotools/SongAvailability.h"

#include "platform/foundation/Settings.h"

namespace velta::songs {

// Observers are removed because the monitors are shared and public, so they may outlive this
// object. The null checks cover an object whose start was never called.
SongAvailability::~SongAvailability() {
    if (hostAvailability) {
        hostAvailability->removeObserver(hostToken_);
        hostAvailability->stopNotifier();
    }
    if (internetAvailability) {
        internetAvailability->removeObserver(internetToken_);
        internetAvailability->stopNotifier();
    }
}

// Meant to run once per object: a second call would replace both monitors and tokens, and the
// destructor only knows the latest pair. The callback already runs twice before this returns, so
// whatever it touches must exist beforehand.
void SongAvailability::start(Apply apply) {
    auto observer = [apply](net::Reachability&, net::ReachabilityStatus status) { apply(status); };
    hostAvailability =
        net::Reachability::forHost(foundation::Settings::text("reachabilityHost").value_or("www.debian.org"));
    hostToken_ = hostAvailability->addObserver(observer);
    hostAvailability->startNotifier();
    apply(hostAvailability->currentStatus());
    internetAvailability = net::Reachability::forInternetConnection();
    internetToken_ = internetAvailability->addObserver(observer);
    internetAvailability->startNotifier();
    apply(internetAvailability->currentStatus());
}

void configureByAvailability(net::ReachabilityStatus status, bool& isInternetAvailable, ui::Label* label) {
    switch (status) {
        case net::ReachabilityStatus::NotReachable: isInternetAvailable = false; break;
        case net::ReachabilityStatus::ReachableViaWiFi:
        case net::ReachabilityStatus::ReachableViaWWAN: isInternetAvailable = true; break;
    }
    if (label) label->setHidden(isInternetAvailable);
}

}  // namespace velta::songs
