#pragma once
// The social page ("Settings", "SocailViewController"): a "Get Social"
// row of five link tiles (the product's Instagram account, video channel,
// Facebook page, Twitter profile and Instagram hashtag) and a "Contest"
// tile that pushes the weekly challenge's rules. Addresses come from
// SocialLinks; an app address the system cannot open shows "Instagram not
// installed." or "Facebook not installed.", a video channel page it cannot
// open is ignored, and the Twitter page is opened without asking.
// Sizes follow SocialPageLayout.

#include <memory>
#include <string>
#include <vector>

#include "model/EditFeatures.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class SocailViewController : public ui::ViewController,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegate {
public:
    enum Tile { Instagram, YouTube, Facebook, Twitter, HashTag, kTileCount };
    static constexpr int kRowTag = 100;
    static constexpr const char* kContestTitle = "Star Of The Week Challenge";
    const char* className() const override { return "SocailViewController"; }

    std::shared_ptr<ui::CollectionView> cv;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnBack, btnLogin;
    std::vector<std::string> arrayCategoryName;
    EditFeatures::List arrayStore;

    void backClick();
    // What a tap on the link tile at `row` opens.
    void openTile(size_t row);
    void openContest();
    // The subtitle and colour of the tile at `row`.
    static std::string tileSubtitle(size_t row);
    static graphics::Color tileColor(size_t row);
    // The inner row of tiles, once its cell was configured.
    std::shared_ptr<ui::CollectionView> linkRow() const { return linkRow_.lock(); }

    int numberOfSections(ui::CollectionView& view) override;
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView& view,
                                                                            const std::string& kind,
                                                                            ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                ui::IndexPath path) override;
    std::optional<foundation::Size> referenceSizeForHeader(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                           int section) override;
    std::optional<foundation::Size> referenceSizeForFooter(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                           int section) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<ui::CollectionViewCell> linkRowCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> contestCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> tileCell(ui::CollectionView& view, ui::IndexPath path);
    std::weak_ptr<ui::CollectionView> linkRow_;
};

}  // namespace velta
