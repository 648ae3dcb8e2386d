#pragma once
// What the media picker asks of the drafts sheet it makes through the
// screen factory ("TavorinMediaPicker", "TavorinDraftViewController"): the
// drafts to show (the sheet's own copy) and the delegate that gets the
// tapped draft. The drafts sheet implements it; the picker pushes it after.

#include <memory>
#include <vector>

namespace velta {

class Draft;
class TavorinMediaPickerDelegate;

class PickerDraftsShowing {
public:
    virtual ~PickerDraftsShowing() = default;
    virtual void setArrayDraft(std::vector<std::shared_ptr<Draft>> drafts) = 0;
    virtual void setDeletage(std::weak_ptr<TavorinMediaPickerDelegate> deletage) = 0;
};

}  // namespace velta
