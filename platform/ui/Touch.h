#pragma once
// One finger on the screen: its phase, where it is and where it was, in
// window coordinates, and the view it began in.

#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace ui {

class View;
class GestureRecognizer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
public:
    Touch(int identifier, foundation::Point windowLocation, double timestamp)
        : id_(identifier), location_(windowLocation), previous_(windowLocation), timestamp_(timestamp) {}

    int identifier() const { return id_; }
    TouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }
    std::shared_ptr<View> view() const { return view_.lock(); }

    // Location in `view`'s bounds (window coordinates for nullptr).
    foundation::Point locationIn(const View* view) const;
    foundation::Point previousLocationIn(const View* view) const;
    foundation::Point windowLocation() const { return location_; }

    // The recognisers this touch is delivered to.
    const std::vector<std::weak_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Updates by whoever delivers touches (the window, the host, the test driver).
    void moveTo(foundation::Point windowLocation, double timestamp, TouchPhase phase) {
        previous_ = location_;
        location_ = windowLocation;
        timestamp_ = timestamp;
        phase_ = phase;
    }
    void setPhase(TouchPhase phase) { phase_ = phase; }
    void setTapCount(int count) { tapCount_ = count; }
    void setView(const std::shared_ptr<View>& view) { view_ = view; }
    void addRecognizer(const std::shared_ptr<GestureRecognizer>& r) { recognizers_.push_back(r); }
    // Once a recogniser takes the touch over, its view gets touchesCancelled
    // and hears no more of it.
    bool isCancelledForView() const { return cancelledForView_; }
    void setCancelledForView() { cancelledForView_ = true; }

private:
    int id_;
    foundation::Point location_, previous_;
    double timestamp_;
    TouchPhase phase_ = TouchPhase::Began;
    int tapCount_ = 1;
    bool cancelledForView_ = false;
    std::weak_ptr<View> view_;
    std::vector<std::weak_ptr<GestureRecognizer>> recognizers_;
};

using TouchPtr = std::shared_ptr<Touch>;
using TouchSet = std::vector<TouchPtr>;

// The touches of one delivery: those that changed and every finger down.
struct Event {
    double timestamp = 0;
    TouchSet allTouches;
};

}  // namespace ui
