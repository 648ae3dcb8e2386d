#pragma once
// The marketplace profile ("Extra", "MarketProfileViewController"): an
// empty page that can only be closed; it closes the navigation controller
// it was presented in.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

namespace velta {

class MarketProfileViewController : public ui::ViewController {
public:
    const char* className() const override { return "MarketProfileViewController"; }

    std::shared_ptr<ui::Button> btnClose;
    void dismissProfile();

protected:
    void loadView() override;
    void viewDidLoad() override;
};

}  // namespace velta
