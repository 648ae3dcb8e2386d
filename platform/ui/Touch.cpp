/*
 * Converts a touch's current and previous window positions into a view's coordinates; without a
 * view they stay unconverted.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace ui {

foundation::Point Touch::locationIn(const View* view) const {
    return view ? view->convertPointFrom(location_, nullptr) : location_;
}

foundation::Point Touch::previousLocationIn(const View* view) const {
    return view ? view->convertPointFrom(previous_, nullptr) : previous_;
}

}  // namespace ui
