#pragma once
// One sticker of the sticker picker's grid (`imageVwBg`). Its picture is
// decoded off the main thread; each configuration takes a new load ticket,
// and a picture that arrives for an older ticket (the cell was reused for
// another sticker meanwhile) is dropped.

#include <cstdint>
#include <memory>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"

namespace velta {

class StickerGridCell : public ui::CollectionViewCell {
public:
    explicit StickerGridCell(foundation::Rect frame = {});
    const char* className() const override { return "StickerGridCell"; }

    std::shared_ptr<ui::ImageView> imageVwBg;

    // A new ticket; earlier ones stop being current.
    uint64_t beginLoad() { return ++loadTicket_; }
    // Shows `image` only when `ticket` is still the current one.
    bool finishLoad(uint64_t ticket, graphics::ImagePtr image);

private:
    uint64_t loadTicket_ = 0;
};

}  // namespace velta
