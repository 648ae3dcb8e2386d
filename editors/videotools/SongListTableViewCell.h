#pragma once
// A row of the song list and the top-songs feed: the row number, the
// song's name, and at the right either the button ("⬇︎" to download, "▶︎"
// to play a downloaded song) or, while the song downloads, the progress
// ring. The feed's rows also show the artwork in `imageView`.

#include <memory>

#include "model/StickerClass.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace velta {

class SongListTableViewCell : public ui::TableViewCell {
public:
    explicit SongListTableViewCell(foundation::Rect frame = {});
    const char* className() const override { return "SongListTableViewCell"; }

    static const graphics::Color kAccent;  // the song screens' accent (221, 29, 91)
    static constexpr const char* kDownloadTitle = "\u2B07\uFE0E";
    static constexpr const char* kPlayTitle = "\u25B6\uFE0E";

    std::shared_ptr<ui::Button> btnGet;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::Label> lblCount;
    std::shared_ptr<ui::CircularProgressView> circleProgress;
    std::shared_ptr<ui::ImageView> imageView;  // artwork (feed rows only)

    // Shows `song` as row `row` (from 0); `downloaded`: its file is there.
    void showSong(const StickerClass& song, size_t row, bool downloaded);
    // Shows the song's download state only.
    void showProgress(float progress, bool downloaded);

    void prepareForReuse() override;
};

}  // namespace velta
