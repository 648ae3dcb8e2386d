#pragma once
// The media picker's answers to the post editor. The picker owns its
// delegate, so the editor is held weakly here: a picker left open never
// keeps a closed editor alive. Videos are answered as library items.

#include <memory>

#include "input/TavorinMediaPickerDelegate.h"

namespace velta {

class NewInstagramPostViewController;

class PostPickerAnswers : public TavorinMediaPickerDelegate {
public:
    explicit PostPickerAnswers(std::weak_ptr<NewInstagramPostViewController> editor) : editor_(std::move(editor)) {}

    bool answersVideosAsLibraryItems() const override { return true; }
    void imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) override;
    void imageSelectionDidCancelByController(const Picker& controller) override;

private:
    std::weak_ptr<NewInstagramPostViewController> editor_;
};

}  // namespace velta
