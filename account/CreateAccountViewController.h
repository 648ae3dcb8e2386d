#pragma once
// An introduction screen ("User", "CreateAccountViewController") whose
// four rows spring into place one after another: each starts invisible,
// shrunk to nothing and 200 points to the left; the first springs in half
// a second after load (0.5 s, damping 0.7, velocity 0.4), and each next
// one when the one before has finished. Its only action is back.

#include <array>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

namespace velta {

class CreateAccountViewController : public ui::ViewController {
public:
    static constexpr double kDuration = 0.5, kFirstDelay = 0.5, kDamping = 0.7, kVelocity = 0.4;
    const char* className() const override { return "CreateAccountViewController"; }

    std::shared_ptr<ui::View> v1, v2, v3, v4;
    std::shared_ptr<ui::Button> btnBack;

    void back();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void springIn(size_t index, double delay);
    std::array<std::shared_ptr<ui::View>, 4> rows() const { return {v1, v2, v3, v4}; }
};

}  // namespace velta
