/*
 * Builds and fills one song row. The constructor creates the views once and gives them frame
 * rules, which work out positions from the row's current size. showSong writes what belongs to the
 * song and then calls showProgress, which can also be called alone while a download runs. The
 * button and the ring share one spot, and the progress decides which of them is visible.
 */
#include "editors/videotools/SongListTableViewCell.h"

#include <algorithm>
#include <string>

namespace velta {

const graphics::Color SongListTableViewCell::kAccent = graphics::Color::rgba(221.0 / 255, 29.0 / 255, 91.0 / 255);

namespace {

constexpr double kCountWidth = 40, kButtonSide = 36, kArtSide = 44, kGap = 10;

}  // namespace

SongListTableViewCell::SongListTableViewCell(foundation::Rect frame) : ui::TableViewCell(frame) {
    using foundation::Rect;
    using foundation::Size;
    setBackgroundColor(graphics::Color::clear());
    imageView = std::make_shared<ui::ImageView>();
    imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Artwork starts hidden and nothing in this class reveals it, so a screen that wants it has to
    // unhide it, for instance from configureRow.
    imageView->setHidden(true);
    imageView->setFrameRule([](Size s) { return Rect{kCountWidth, (s.height - kArtSide) / 2, kArtSide, kArtSide}; });
    contentView()->addSubview(imageView);

    lblCount = std::make_shared<ui::Label>();
    lblCount->setFont(graphics::Font("CircularStd-Bold", 18));
    lblCount->setTextColor(graphics::Color::whiteColor());
    lblCount->setTextAlignment(graphics::TextAlignment::Center);
    lblCount->setFrameRule([](Size s) { return Rect{0, 0, kCountWidth, s.height}; });
    contentView()->addSubview(lblCount);

    lblName = std::make_shared<ui::Label>();
    lblName->setFont(graphics::Font("CircularStd-Book", 18));
    lblName->setTextColor(graphics::Color::whiteColor());
    std::weak_ptr<ui::ImageView> art = imageView;
    // Whether artwork shows is read each time the rule runs. In a row 320 wide the name starts at
    // 94 and is 170 wide with artwork, or starts at 40 and is 224 wide without. The weak pointer
    // keeps the label from owning the image view, and max() stops a narrow row from giving a
    // negative width.
    lblName->setFrameRule([art](Size s) {
        auto a = art.lock();
        double left = kCountWidth + (a && !a->isHidden() ? kArtSide + kGap : 0);
        return Rect{left, 0, std::max(0.0, s.width - left - kButtonSide - 2 * kGap), s.height};
    });
    contentView()->addSubview(lblName);

    btnGet = std::make_shared<ui::Button>();
    btnGet->setTitleFont(graphics::Font("CircularStd-Book", 16));
    btnGet->setTitle(kDownloadTitle);
    // Half of the 36-point side, which makes the button a circle.
    btnGet->setCornerRadius(kButtonSide / 2);
    btnGet->setClipsToBounds(true);
    btnGet->setBorderWidth(1.5);
    btnGet->setFrameRule([](Size s) {
        return Rect{s.width - kButtonSide - kGap, (s.height - kButtonSide) / 2, kButtonSide, kButtonSide};
    });
    contentView()->addSubview(btnGet);

    circleProgress = std::make_shared<ui::CircularProgressView>();
    circleProgress->progressColor = kAccent;
    circleProgress->trackColor = graphics::Color::whiteColor();
    circleProgress->lineWidth = 1;
    circleProgress->trackLineWidth = 1;
    circleProgress->startRotation = 50.0 / 360;
    circleProgress->showsText = true;
    circleProgress->textColor = graphics::Color::whiteColor();
    circleProgress->valueFontSize = 12;
    circleProgress->unitString = "";
    circleProgress->setHidden(true);
    // Must stay the same rectangle as the button's, so that the swap in showProgress does not
    // shift anything.
    circleProgress->setFrameRule([](Size s) {
        return Rect{s.width - kButtonSide - kGap, (s.height - kButtonSide) / 2, kButtonSide, kButtonSide};
    });
    contentView()->addSubview(circleProgress);
}

void SongListTableViewCell::showSong(const StickerClass& song, size_t row, bool downloaded) {
    lblName->setText(song.strDisplayName.value_or(""));
    lblCount->setText(std::to_string(row + 1));
    // The tag is how a tap finds its song: SongTableScreen hands it to btnDownload as the row,
    // counted from 0, while the label above shows row + 1.
    btnGet->setTag(static_cast<int>(row));
    setAccessibilityLabel(song.strDisplayName.value_or(""));
    showProgress(song.progress, downloaded);
}

void SongListTableViewCell::showProgress(float progress, bool downloaded) {
    circleProgress->setValue(progress * 100.0);
    // Both ends are excluded. At 0.5 the ring shows 50 and the button is hidden; at 0 and at 1 the
    // button is back.
    bool downloading = progress > 0 && progress < 1;
    btnGet->setHidden(downloading);
    circleProgress->setHidden(!downloading);
    // Progress alone is not enough for the play look; the file has to be there too.
    bool playable = progress >= 1 && downloaded;
    graphics::Color tint = playable ? kAccent : graphics::Color::whiteColor();
    btnGet->setTitle(playable ? kPlayTitle : kDownloadTitle);
    // Title, border and tint are set in either state, because a reused cell still wears the
    // colours of the row it showed before.
    btnGet->setTitleColor(tint);
    btnGet->setTintColor(tint);
    btnGet->setBorderColor(tint);
    btnGet->setAccessibilityValue(playable ? "play" : "download");
}

void SongListTableViewCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    // The pending load is cancelled before the picture is cleared, so that artwork of the previous
    // song cannot arrive in a row that now shows another.
    imageView->cancelImageLoad();
    imageView->setImage(nullptr);
}

}  // namespace velta
