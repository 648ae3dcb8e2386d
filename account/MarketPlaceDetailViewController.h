#pragma once
// An offer's card ("Extra", "MarketPlaceDetailViewController"): it grows
// from the tapped list cell (`originRect`, in the list screen's
// coordinates) to the whole screen, and shrinks back there when closed,
// the detail scrolled back to its top first. Both moves are one spring of
// 0.5 s (damping 1.0, initial velocity 1.0); the corner radius goes from 20
// to 0 and back, the picture header keeps the offer's ratio at the card's
// width. Once shrunk the card goes away without animation.

#include <memory>

#include "account/MarketPlace.h"
#include "home/ProBannerCollectionViewCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstant.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class MarketPlaceDetailViewController : public ui::ViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ProBannerDelegate {
public:
    const char* className() const override { return "MarketPlaceDetailViewController"; }

    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::View> viewMain;
    std::shared_ptr<ui::TableView> tblView;
    std::shared_ptr<ui::Button> btnClose;
    std::shared_ptr<ui::LayoutConstant> conLeft = std::make_shared<ui::LayoutConstant>(0),
                                        conTop = std::make_shared<ui::LayoutConstant>(0),
                                        conWidth = std::make_shared<ui::LayoutConstant>(0),
                                        conHeight = std::make_shared<ui::LayoutConstant>(0);
    MarketPlace marketPlace;
    foundation::Rect originRect;

    void dismissCard();
    void btnGetClickedAtIndexPath(ui::IndexPath) override {}

    int numberOfRows(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // The card at `frame` with that corner radius, its header as wide as it.
    void placeCard(const foundation::Rect& frame, double cornerRadius);
};

}  // namespace velta
