#pragma once
// One item of the share screen's hashtag strip ("cell", corner radius 5):
// the first item shows the "addvideo" picture (opens the hashtag manager),
// every other one a group's title and tags.

#include <memory>
#include <string>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

class HashTagCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kIdentifier = "cell";
    static constexpr double kHeight = 62, kAddWidth = 62;
    static constexpr double kGroupWidthShare = 0.75;  // of the strip's width

    explicit HashTagCell(foundation::Rect frame = {});
    const char* className() const override { return "HashTagCell"; }

    void showAddItem();
    void showGroup(const std::string& title, const std::string& tags);

    std::shared_ptr<ui::ImageView> imgAdd;
    std::shared_ptr<ui::Label> lblTitle, lblTags;
};

}  // namespace velta
