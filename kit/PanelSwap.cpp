/*
 * Puts both views into their starting states at once, then starts the second animation from the
 * first one's completion, which is what keeps them in turn and makes `done` come last.
 */
#include "kit/PanelSwap.h"

#include "platform/ui/Animation.h"

namespace velta {

void swapPanelViews(const ui::ViewPtr& leaving, const ui::ViewPtr& arriving, double seconds,
                    std::function<void()> done) {
    auto small = foundation::AffineTransform::scale(0.8, 0.8);
    arriving->setAlpha(0);
    arriving->setTransform(small);
    leaving->setAlpha(1);
    leaving->setTransform(foundation::AffineTransform::identity());
    if (auto* parent = arriving->superview()) parent->bringSubviewToFront(arriving.get());
    ui::animate(seconds, [leaving, small] {
        leaving->setTransform(small);
        leaving->setAlpha(0);
    }, [arriving, seconds, done = std::move(done)](bool) {
        // Starts whatever the completion flag says, so `arriving` doesn't stay at alpha 0 if the
        // first animation reports false.
        ui::animate(seconds, [arriving] {
            arriving->setTransform(foundation::AffineTransform::identity());
            arriving->setAlpha(1);
        }, [done](bool) {
            if (done) done();
        });
    });
}

}  // namespace velta
