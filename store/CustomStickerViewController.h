#pragma once
// The custom sticker grid (storyboard "Comman", "CustomStickerViewController"):
// the pictures in Documents/"CUSTOM STICKER" (the user's cut-outs), 4
// across (6 on a tablet), with multi-select deletion. A tap selects or
// deselects a sticker; the delete button shows while at least one is
// selected and removes the selected files at once, without asking. The
// grid is read again each time it is about to be shown.
//
// Cell side = floor((width - left inset - right inset - spacing x
// (columns - 1)) / columns). Pictures are read off the main thread and
// handed to a cell only while it still shows the same file.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class CustomStickerViewController : public ui::ViewController,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegate {
public:
    static constexpr double kInset = 10, kSpacing = 10;

    const char* className() const override { return "CustomStickerViewController"; }

    std::shared_ptr<ui::CollectionView> cv;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnBack, btnDelete;
    std::shared_ptr<ui::ImageView> imgTopShadow;
    std::vector<std::string> array;               // file names
    std::vector<ui::IndexPath> arraySelected;     // in the order they were chosen

    static double cellSide(double width, int columns);

    void backClick();
    void deleteClicked();
    void manageDeleteButton();
    static std::vector<std::string> listFileAtPath(const std::filesystem::path& folder);

    int numberOfItems(ui::CollectionView&, int) override { return static_cast<int>(array.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, ui::IndexPath) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::weak_ptr<CustomStickerViewController> weakSelf();
    bool isSelected(ui::IndexPath path) const;
};

}  // namespace velta
