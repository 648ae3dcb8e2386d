#pragma once
// A StickerCreatorDelegate that runs a function: the receivers (the photo
// editor, the sticker picker, the store list) keep their own answer code
// and hand the creator one of these.

#include <functional>
#include <utility>

#include "kit/StickerCreatorDelegate.h"

namespace velta {

class StickerCreatorCallback : public StickerCreatorDelegate {
public:
    using Answer = std::function<void(const graphics::ImagePtr& sticker, ui::ViewController& controller)>;
    explicit StickerCreatorCallback(Answer answer) : answer_(std::move(answer)) {}
    void stickerCreatedFromImage(const graphics::ImagePtr& sticker, ui::ViewController& controller) override {
        if (answer_) answer_(sticker, controller);
    }

private:
    Answer answer_;
};

}  // namespace velta
