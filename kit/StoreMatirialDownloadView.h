#pragma once
// The panel an editor shows inside a tool panel for a pack that is listed
// but not installed: the pack's name in capitals, its item count with the
// kind word ("24 Stickers"), the animated "Download" picture and a download
// button. It downloads nothing itself: the button hands the bound pack to
// the delegate (the host editor), which installs it through the store's
// installer. The host sets the caption of lblDownload and the look of
// viewDownload, and shows or hides the panel.

#include <memory>

#include "kit/StoreMatirialDownloadDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace velta {

class StickerClass;

class StoreMatirialDownloadView : public ui::View {
public:
    explicit StoreMatirialDownloadView(foundation::Rect frame = {});
    const char* className() const override { return "StoreMatirialDownloadView"; }

    const std::shared_ptr<StickerClass>& sticker() const { return sticker_; }
    // Binds a pack (nullptr clears the texts) and restarts the animation.
    void setSticker(std::shared_ptr<StickerClass> sticker);
    std::shared_ptr<StoreMatirialDownloadDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<StoreMatirialDownloadDelegate> delegate) { delegate_ = std::move(delegate); }

    // The button's action: the bound pack to the delegate, when both are set.
    void downloadClicked();
    // The form an editor's panel shows under its tabs (about 100 points
    // tall): name, count and the "Download" button, without the picture,
    // on the panels' dark ground.
    void useCompactLayout();

    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::Label> lblCount;
    std::shared_ptr<ui::View> viewDownload;
    std::shared_ptr<ui::Button> btnDownload;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> lblDownload;

private:
    void customInit();
    std::shared_ptr<StickerClass> sticker_;
    std::weak_ptr<StoreMatirialDownloadDelegate> delegate_;
};

}  // namespace velta
