#pragma once
// A spinning wheel of spokes turning on the run loop's clock while
// animating; hidden while stopped unless told otherwise.

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

enum class ActivityIndicatorStyle { Medium, Large };

class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::Medium);
    ~ActivityIndicatorView() override;
    const char* className() const override { return "ActivityIndicatorView"; }

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool on);
    // Which spoke is brightest now (turns twelve steps a second).
    int leadingSpoke() const;

    graphics::Color color = graphics::Color::white(0.45);
    static constexpr int kSpokes = 12;

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

private:
    bool hidesWhenStopped_ = true;
    double start_ = 0;
    std::shared_ptr<foundation::Timer> timer_;
};

}  // namespace ui
