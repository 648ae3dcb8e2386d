#pragma once
// A row of the media picker's album list: the album's title and, below
// it, the number of its items (the subtitle style of table rows).

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace velta {

class AlbumTableViewCell : public ui::TableViewCell {
public:
    explicit AlbumTableViewCell(foundation::Rect frame = {});
    const char* className() const override { return "AlbumTableViewCell"; }

    std::shared_ptr<ui::Label> textLabel;
    std::shared_ptr<ui::Label> detailTextLabel;
};

}  // namespace velta
