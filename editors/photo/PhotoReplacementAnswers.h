#pragma once
// The photo editor's answers to the crop screen, the drawing screen, the
// retouch screen, the mirror screen, the free-photo search and the media picker it opens for "Change": held by the
// editor (those screens keep their delegate weakly) and handed to the
// picker and the retouch screen (which keep it), it passes each answer on
// to the editor while the editor lives.

#include <memory>

#include "editors/photo/BeautyDelegate.h"
#include "input/TavorinMediaPickerDelegate.h"
#include "kit/CropScreenControllerDelegate.h"
#include "kit/DrawingViewDelegate.h"
#include "input/SearchUnsplashDelegate.h"
#include "tools/effects/MirrorEffectDelegate.h"

namespace velta {

class ImageEditorViewController;

class PhotoReplacementAnswers : public CropScreenControllerDelegate,
                                public TavorinMediaPickerDelegate,
                                public DrawingViewDelegate,
                                public BeautyDelegate,
                                public MirrorEffectDelegate,
                                public SearchUnsplashDelegate {
public:
    explicit PhotoReplacementAnswers(std::weak_ptr<ImageEditorViewController> editor) : editor_(std::move(editor)) {}

    void cropViewControllerDidCropToImage(CropScreenController&, const graphics::ImagePtr& image,
                                          const foundation::Rect& rect, int angle) override;
    void cropViewControllerDidFinishCancelled(CropScreenController&, bool cancelled) override;

    void imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) override;
    void imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker& controller) override;
    void imageSelectionDidCancelByController(const Picker& controller) override;

    void imageWithDrawing(const graphics::ImagePtr& image, const foundation::Rect& rect) override;

    void imagebyAfterBeautyEffect(const graphics::ImagePtr& picture) override;
    void imagebyApplyingMirrorEffect(const graphics::ImagePtr& picture) override;

    void searchingDidCompleteWithImage(const graphics::ImagePtr& image, SearchUnSplashViewController& controller) override;
    void searchingDidCancelWithController(SearchUnSplashViewController& controller) override;

private:
    std::weak_ptr<ImageEditorViewController> editor_;
};

}  // namespace velta
