#pragma once
// The step between picking clips and the video editor: a project-name
// field and a grid of the twelve canvas shapes. A tap on a shape opens the
// editor with the picked clips on that shape; Skip opens it on "Original"
// with the name field's text as the editor's title; Back pops.
//
// Grid: 4 columns on a tablet, otherwise 3; each tile is
//   width  = floor((grid width - left inset - right inset - spacing * (columns - 1)) / columns)
//   height = width + 40 (the name under the picture).
// A tap bounces the tile's picture (to 0.8 in a 0.2 s spring, damping 0.8,
// velocity 0.4, then back to 1 in 0.2 s, damping 0.5, velocity 0.9) and
// the editor is pushed once the bounce is over; taps while it plays open
// nothing more. When the editor is not available a toast says so and the
// chooser stays.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/VideoLayoutChoosing.h"
#include "model/ArchiveForms.h"
#include "platform/foundation/Date.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class VideoLayoutSelectionViewController : public ui::ViewController,
                                           public VideoLayoutChoosing,
                                           public ui::CollectionViewDataSource,
                                           public ui::CollectionViewDelegate,
                                           public ui::TextFieldDelegate {
public:
    static constexpr const char* kCell = "ratioCell";
    static constexpr const char* kNamePrefix = "Project ";
    static constexpr const char* kDateFormat = "dd-MM-yyyy";
    static constexpr double kInset = 15, kSpacing = 10, kLineSpacing = 15;
    static constexpr double kPressedScale = 0.8, kBounceDuration = 0.2;

    const char* className() const override { return "VideoLayoutSelectionViewController"; }

    // ---- Outlets and state
    std::vector<std::filesystem::path> arrayVideo;
    std::shared_ptr<ui::TextField> tfTitle;
    std::vector<RatioRow> arrayRatio;
    std::shared_ptr<ui::CollectionView> cv;
    std::shared_ptr<ui::Button> btnBack, btnSkip;
    std::shared_ptr<ui::Label> lblHeading;

    void setArrayVideo(const std::vector<std::filesystem::path>& files) override { arrayVideo = files; }

    // The project name for `date`: "Project dd-MM-yyyy" in local time.
    static std::string projectName(const foundation::Date& date);
    // The grid's columns and a tile's size for a grid `gridWidth` wide.
    static int columns(bool tablet) { return tablet ? 4 : 3; }
    static foundation::Size cellSize(double gridWidth, foundation::EdgeInsets inset, double spacing, bool tablet);

    // ---- Actions
    void backClick();
    void skipClickedClick();
    void ratioTapped(int row);

    // ---- Grid
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;

    // ---- Name field
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void openEditor(int row, const std::string* title);
    foundation::Size tileSize() const;
    bool opening_ = false;  // a tap's bounce is playing; the editor follows
};

}  // namespace velta
