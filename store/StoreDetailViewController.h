#pragma once
// The pack detail sheet (storyboard "Store", "StoreDetailViewController"): a
// bottom sheet over a dimmed background with the pack's kind, name,
// description and large preview (animated for GIF sticker packs) and a
// "FREE" button. It downloads nothing itself: the button asks the
// presenter's installer through StoreDetailDelegate, then the sheet polls
// the pack's `progress` every 0.01 s and shows it on a ring until the pack
// is installed (progress 1: the button's place then says kInstalledText) or
// the download failed (progress 0: the button comes back).
//
// Closing the sheet (its dismiss area, or a drag down past half its
// height) stops the poll: a closed sheet keeps no timer and is not kept
// alive by one.
//
// Geometry, with T the key window's top safe-area inset and H the view's
// height: the sheet is H - (T + 30) high; shown, its top lies at T + 30
// and the backdrop is black at 0.5; hidden, its top lies at its height +
// T + 30 and the backdrop is clear. Opening and closing are 0.5 s springs
// (damping 1, velocity 0.2); a released drag settles with a 0.3 s spring.

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstant.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "store/StoreDetailDelegate.h"

namespace velta {

class StickerClass;

class StoreDetailViewController : public ui::ViewController,
                                  public ui::GestureRecognizerDelegate {
public:
    ~StoreDetailViewController() override;
    static constexpr const char* kInstalledText = "Installed";
    const char* className() const override { return "StoreDetailViewController"; }

    // How every store screen opens the sheet: made by its names, given the
    // pack and the delegate, as the root of a navigation controller with a
    // clear view and no bar, presented over the current context with a
    // cross-dissolve and without animation (the sheet animates itself in).
    static std::shared_ptr<StoreDetailViewController> presentFrom(ui::ViewController& presenter,
                                                                  std::shared_ptr<StickerClass> pack,
                                                                  std::weak_ptr<StoreDetailDelegate> delegate);

    std::shared_ptr<StickerClass> sticker;
    std::weak_ptr<StoreDetailDelegate> delegate;
    std::shared_ptr<ui::CircularProgressView> circleProgress;

    // Outlets.
    std::shared_ptr<ui::View> viewBg;
    std::shared_ptr<ui::ScrollView> sv;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::View> viewButton;
    std::shared_ptr<ui::Button> btnDownload;
    std::shared_ptr<ui::Label> lblInstalled;  // kInstalledText, in the button's place once installed
    std::shared_ptr<ui::Button> viewDismiss;
    std::shared_ptr<ui::ProgressView> pv;
    std::shared_ptr<ui::View> circleProgressView;
    std::shared_ptr<ui::LayoutConstant> conViewBgTop;
    std::shared_ptr<ui::LayoutConstant> conViewBgHeight;

    // The download button: asks the delegate, then watches the progress.
    void startDownload();
    void manageProgressForDownLoad();
    // One poll of the pack's progress.
    void manageProgress();
    void dismissClicked();
    void handlePan(ui::PanGestureRecognizer& pan);
    // Whether the progress poll is running.
    bool isPolling() const { return timer_ && timer_->isValid(); }

    bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    double topInset() const;
    double shownTop() const { return topInset() + 30; }
    void addLabels();
    void loadPreview();
    void placePreview(const graphics::ImagePtr& image);
    void stopPolling();
    void animateSheet(double duration, bool open, std::function<void()> completion = {});
    void closeSheet(double duration);

    std::shared_ptr<ui::PanGestureRecognizer> pan_;
    std::shared_ptr<foundation::Timer> timer_;
    std::vector<ui::ViewPtr> addedLabels_;
    double descriptionHeight_ = 0;
    double initialConViewBgTop_ = 0;
    bool closing_ = false;
};

}  // namespace velta
