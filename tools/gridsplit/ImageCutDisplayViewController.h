#pragma once
// The tile preview: a header picture followed by the tiles three to a row,
// as a profile grid shows them. The presenter sets `array` (the tiles in
// grid order, top left first) before the screen loads; a tap on a tile
// does nothing; `dismiss` closes the screen.

#include <memory>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class ImageCutDisplayViewController : public ui::ViewController,
                                      public ui::CollectionViewDataSource,
                                      public ui::CollectionViewDelegate {
public:
    static constexpr const char* kStoryboard = "Tools";
    static constexpr const char* kIdentifier = "ImageCutDisplayViewController";
    static constexpr double kLineSpacing = 1;

    const char* className() const override { return "ImageCutDisplayViewController"; }

    std::vector<graphics::ImagePtr> array;
    void setArray(std::vector<graphics::ImagePtr> tiles) { array = std::move(tiles); }
    std::shared_ptr<ui::CollectionView> cv;
    ui::ButtonPtr btnClose;

    using ui::ViewController::dismiss;
    void dismiss();
    // The side of a tile cell in a collection of that width.
    static double cellSide(double collectionWidth);

    int numberOfItems(ui::CollectionView&, int) override { return int(array.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView& view,
                                                                            const std::string& kind,
                                                                            ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath) override;
    std::optional<foundation::Size> referenceSizeForHeader(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                           int) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
};

}  // namespace velta
