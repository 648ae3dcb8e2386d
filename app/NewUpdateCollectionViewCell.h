#pragma once
// One page of the what's-new pager: a picture over a title and a text.

#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

struct WhatsNewPage;

class NewUpdateCollectionViewCell : public ui::CollectionViewCell {
public:
    explicit NewUpdateCollectionViewCell(foundation::Rect frame = {});
    const char* className() const override { return "NewUpdateCollectionViewCell"; }

    // Shows the page: its texts, and its picture (the GIF resource named by
    // "Image" when "isGIF", else the asset picture; none when missing).
    void showPage(const WhatsNewPage& page);

    std::shared_ptr<ui::ImageView> imageLogo;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Label> lblSubTitle;

protected:
    void layoutSubviews() override;
};

}  // namespace velta
