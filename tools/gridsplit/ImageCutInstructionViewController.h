#pragma once
// How the grid split works, shown with three example layouts ("3X1",
// "3X2", "3X3"), each its picture at full width with its name under it.
// The editor's Help button presents it; `dismissClicked` closes it and
// records nothing.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class ImageCutInstructionViewController : public ui::ViewController,
                                          public ui::CollectionViewDataSource,
                                          public ui::CollectionViewDelegate {
public:
    static constexpr const char* kStoryboard = "Tools";
    static constexpr const char* kIdentifier = "ImageCutInstructionViewController";

    const char* className() const override { return "ImageCutInstructionViewController"; }

    // "name" and "image" of each example.
    std::vector<std::map<std::string, std::string>> array;
    std::shared_ptr<ui::CollectionView> cv;
    ui::LabelPtr lbl;
    ui::ButtonPtr btnClose;

    void dismissClicked();
    // The height of an example cell of that width for a picture of that size.
    static double cellHeight(double width, foundation::Size picture);

    int numberOfItems(ui::CollectionView&, int) override { return int(array.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
};

}  // namespace velta
