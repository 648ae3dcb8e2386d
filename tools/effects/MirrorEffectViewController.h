#pragma once
// The mirror screen: a photo turned into one of seven mirror or repeat
// compositions (MirrorComposition). The canvas, at the photo's aspect, is
// split into two or four scroll views showing the photo or a flipped copy;
// moving or zooming one part moves the others as its mirror image. "Done"
// renders the composition at the photo's size in points.
//
// Made from the factory as ("Image", "MirrorEffectViewController"). The
// presenter sets `originalImage` and either `isSeprateComponent` (opened
// alone: Done pushes the share screen, Back asks first) or `delegate` (the
// photo editor: Done hands the picture back and pops). The photo is taken
// upright at scale 1, so a sideways camera photo mirrors along the axis
// the user sees. A photo above the effect pixel budget (EffectCanvas.h) is
// worked on as a smaller copy; the result keeps the photo's size in points
// at the budget's fallback scale.

#include <memory>
#include <string>
#include <vector>

#include "kit/ToolScreenInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "tools/effects/MirrorComposition.h"
#include "tools/effects/MirrorEffectDelegate.h"

namespace velta {

class MirrorEffectViewController : public ui::ViewController,
                                   public ToolScreenInput,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegate {
public:
    static constexpr double kCellSide = 58;
    static constexpr double kStripHeight = 90;

    MirrorEffectViewController() = default;
    const char* className() const override { return "MirrorEffectViewController"; }

    // ---- Set by the presenter
    graphics::ImagePtr originalImage;
    std::weak_ptr<MirrorEffectDelegate> delegate;
    bool isSeprateComponent = false;
    void setOriginalImage(const graphics::ImagePtr& image, bool separate) override;

    // ---- State
    std::vector<std::string> array;  // the modes' imageName, in mode order
    size_t selectedIndex = 0;
    std::shared_ptr<ui::CollectionView> cv;
    ui::ViewPtr viewMain;
    double conMainViewRatio = 1;  // the canvas's width / height
    std::shared_ptr<ui::ScrollView> scroll1, scroll2, scroll3, scroll4;
    std::shared_ptr<ui::ImageView> image1, image2, image3, image4;
    ui::ButtonPtr btnBack, btnDone;

    // ---- Actions
    void doneClicked();
    void backClicked();
    void selectMode(size_t index);

    // ---- Own operations
    void setupView();
    void arrangeScrollView();
    void invertScrollViewHorizontal(ui::ScrollView& follower, ui::ScrollView& source);
    void invertScrollViewVertical(ui::ScrollView& follower, ui::ScrollView& source);
    void matchScrollView(ui::ScrollView& follower, ui::ScrollView& source);
    // The composition as Done renders it (nullptr before the canvas exists).
    graphics::ImagePtr renderedResult() const;
    // The parts on show, in part order.
    std::vector<std::shared_ptr<ui::ScrollView>> parts() const;

    // ---- Answers
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<MirrorEffectViewController> self();
    void layoutCanvas();
    void follow(ui::ScrollView& source);
    void followQuadrants(ui::ScrollView& source);
    foundation::Rect canvasArea_;
    foundation::Size resultSize_;
    bool following_ = false;
    bool instructionChecked_ = false;
};

}  // namespace velta
