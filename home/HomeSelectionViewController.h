#pragma once
// The home screen ("Home"/"HomeSelectionViewController"): the first screen
// after start-up, kept by the app delegate for the whole run. A banner
// carousel and eight entries: "Edit Photo" and "Edit Video" present the
// media picker and send what it answers to the photo editor or the video
// layout chooser (or reopen a draft); "Collage", "Templates", "Drafts",
// "More Tools", "Settings" and "Store" push their screens. An entry whose
// screen is not built yet logs and does nothing.
//
// Picked videos are gathered into files one after another under
// "Processing..". Whatever fails on the way (no file, a slow-motion export
// that did not complete) dismisses "Processing..", shows "Error!" and
// dismisses the picker; nothing is opened.
//
// Each time it will appear it dismisses any progress indicator left up and
// marks "isFirstTime", so onboarding shows only until home was reached.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/TavorinMediaPickerDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace ui {
class NavigationController;
}

namespace velta {

class HomeSelectionViewController : public ui::ViewController,
                                    public TavorinMediaPickerDelegate,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegate {
public:
    static constexpr int kBannerItems = 5000;
    static constexpr const char* kImageEditorPurpose = "ImageEditor";
    static constexpr const char* kVideoEditorPurpose = "VideoEditor";
    static constexpr const char* kProcessing = "Processing..";
    static constexpr const char* kError = "Error!";
    const char* className() const override { return "HomeSelectionViewController"; }

    // Outlets.
    std::shared_ptr<ui::CollectionView> bannerCollectionVw;
    std::shared_ptr<ui::Button> settingBtn, storeButton;
    std::vector<std::shared_ptr<ui::Button>> entryButtons;  // the eight, in screen order
    std::vector<std::filesystem::path> arrayVideoURLs;

    // Actions (the first six give the haptic tick first).
    void editPhotoAction();
    void editVideoAction();
    void editCollageAction();
    void editTemplateAction();
    void savedDraftsAction();
    void moreToolsAction();
    void ssettingAction();
    void proBtnAction();

    // What they call.
    void pushToEditPhotoAction();
    void videoEditorClick();
    void freeCollage();
    void templateView();
    void projectView();
    void otherTools();
    void settingPage();
    void storeView();

    // Picker answers.
    void imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) override;
    void imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& images, const Picker& controller) override;
    void imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker& controller) override;
    void imageSelectionDidCancelByController(const Picker& controller) override;
    void editingResumeForDraft(const std::shared_ptr<Draft>& draft,
                               const std::shared_ptr<ui::ViewController>& controller) override;

    // Internal operations.
    void dismissPicker(const std::shared_ptr<ui::ViewController>& picker,
                       const std::shared_ptr<ui::ViewController>& controller);
    ui::NavigationController* getTopViewController();
    void processVideoWithInArray(const std::vector<PickedMedia>& list, const Picker& picker);
    using VideoURLCompletion = std::function<void(std::optional<std::filesystem::path>)>;
    void getVideoUrlFromAsset(const PickedMedia& media, VideoURLCompletion completion);

    // Banner carousel.
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void presentPicker(int64_t mediaType, const char* purpose, uint64_t maximum);
    void pushScreen(const char* storyboard, const char* identifier);
    void openImageEditor(const graphics::ImagePtr& image, bool freePhoto, const Picker& picker);
    void gatherNextVideo(std::shared_ptr<std::vector<PickedMedia>> list, Picker picker);
    void failVideoGathering(const Picker& picker);
    std::shared_ptr<ui::Button> makeEntry(const std::string& title, foundation::Rect frame,
                                          void (HomeSelectionViewController::*action)());
};

}  // namespace velta
