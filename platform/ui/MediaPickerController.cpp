/*
 * Builds a table of a library's songs and turns a tap into one answer to the delegate. Each
 * appearance clears answered_ and reads the library into items_, which then serves the row count,
 * the cells, the selection and the lookup by file, so a row number is always an index into items_.
 * The table and the empty notice cover the same area, and reload() shows one of them. Row taps and
 * Cancel both go through answering(), which hands out the delegate once per showing.
 */
#include "platform/ui/MediaPickerController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

namespace ui {

using foundation::Rect;
using graphics::Color;

namespace {

constexpr double kPickerBarHeight = 44, kSongRowHeight = 56, kSongLengthWidth = 64, kSongRowInset = 16;
const Color kPickerTint = Color::rgba(0, 122.0 / 255, 1);
const Color kSongGrey = Color::white(0.56);

// One song: its title at the left, its length at the right.
class SongRowCell : public TableViewCell {
public:
    explicit SongRowCell(Rect frame = {}) : TableViewCell(frame) {
        title->setFont(graphics::Font::systemFont(17));
        title->setLineBreakMode(LineBreakMode::TruncatingTail);
        length->setFont(graphics::Font::systemFont(15));
        length->setTextColor(kSongGrey);
        length->setTextAlignment(graphics::TextAlignment::Right);
        contentView()->addSubview(title);
        contentView()->addSubview(length);
    }
    const char* className() const override { return "SongRowCell"; }

    // Cells are reused for other songs, so everything that depends on the song is set both ways,
    // the title colour included.
    void show(const sys::MusicItem& item) {
        title->setText(item.title);
        title->setTextColor(item.isCloudItem() ? kSongGrey : Color::black());
        length->setText(MediaPickerController::durationText(item.playbackDuration));
        setAccessibilityValue(item.isCloudItem() ? "cloud" : item.assetURL.string());
    }

    std::shared_ptr<Label> title = std::make_shared<Label>();
    std::shared_ptr<Label> length = std::make_shared<Label>();

protected:
    void layoutSubviews() override {
        TableViewCell::layoutSubviews();
        auto size = bounds().size;
        // In a row 390 wide the length starts at 310 and the title is 278 wide, from 16 to 294,
        // which leaves a gap of 16 between them. The clamps keep a very narrow row from giving a
        // negative width.
        double lengthLeft = std::max(kSongRowInset, size.width - kSongRowInset - kSongLengthWidth);
        title->setFrame({kSongRowInset, 0, std::max(0.0, lengthLeft - 2 * kSongRowInset), size.height});
        length->setFrame({lengthLeft, 0, kSongLengthWidth, size.height});
    }
};

}  // namespace

MediaPickerController::MediaPickerController(sys::MusicLibrary& library) : library_(library) {
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    setTitle("Songs");
}

std::string MediaPickerController::durationText(double seconds) {
    // NaN, infinite, zero and negative lengths count as 0, and the cap keeps the result within a
    // 32-bit long. Rounding comes before the split into minutes, so 59.7 gives "1:00" and not
    // "0:60".
    long whole = std::isfinite(seconds) && seconds > 0 ? std::lround(std::min(seconds, 1e9)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

void MediaPickerController::loadView() {
    Rect screen{{0, 0}, Window::defaultScreenSize()};
    double top = foundation::Device::current().safeAreaInsets.top;
    double barBottom = top + kPickerBarHeight;
    auto root = std::make_shared<View>(screen);
    root->setBackgroundColor(Color::whiteColor());

    // 96 points stay free on both sides, so the title is centred on the screen and still clears
    // Cancel, which starts 88 points from the right edge.
    auto heading = std::make_shared<Label>(Rect{96, top, screen.width() - 192, kPickerBarHeight});
    heading->setFont(graphics::Font::boldSystemFont(17));
    heading->setTextAlignment(graphics::TextAlignment::Center);
    heading->setText(title());
    heading->setAutoresizingMask(FlexibleWidth);
    auto cancel = std::make_shared<Button>(Rect{screen.width() - 88, top, 80, kPickerBarHeight});
    cancel->setTitle("Cancel");
    cancel->setTitleColor(kPickerTint);
    cancel->setTitleFont(graphics::Font::systemFont(17));
    cancel->setAutoresizingMask(FlexibleLeftMargin);
    // The button belongs to this controller's own view tree, so a strong capture would make a
    // cycle that keeps both alive.
    std::weak_ptr<ViewController> weak = weak_from_this();
    cancel->addTarget(TouchUpInside, [weak](Control&, ControlEvent) {
        if (auto self = std::static_pointer_cast<MediaPickerController>(weak.lock())) self->cancelTapped();
    });

    Rect below{0, barBottom, screen.width(), screen.height() - barBottom};
    table_ = std::make_shared<TableView>(below);
    table_->setRowHeight(kSongRowHeight);
    table_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    table_->registerCellClass<SongRowCell>("song");

    emptyNotice_ = std::make_shared<View>(below);
    emptyNotice_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Has no frame yet: viewDidLayoutSubviews() measures the text and places it.
    emptyText_ = std::make_shared<Label>();
    emptyText_->setNumberOfLines(0);
    emptyText_->setTextAlignment(graphics::TextAlignment::Center);
    emptyText_->setFont(graphics::Font::systemFont(15));
    emptyText_->setTextColor(kSongGrey);
    emptyNotice_->addSubview(emptyText_);

    for (const ViewPtr& v : std::initializer_list<ViewPtr>{heading, cancel, table_, emptyNotice_}) root->addSubview(v);
    setView(root);
}

void MediaPickerController::viewDidLoad() {
    // The picker must be owned by a shared_ptr before its view loads, as shared_from_this() throws
    // otherwise.
    auto self = std::static_pointer_cast<MediaPickerController>(shared_from_this());
    table_->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    table_->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
    table_->setAllowsMultipleSelection(false);
}

void MediaPickerController::viewWillAppear(bool) {
    answered_ = false;
    reload();
}

void MediaPickerController::reload() {
    // Replaced before reloadData(), because the table's callbacks count and fill rows from items_.
    items_ = library_.items();
    table_->reloadData();
    bool empty = items_.empty();
    table_->setHidden(empty);
    emptyNotice_->setHidden(!empty);
    emptyText_->setText(empty ? "No songs in your music library.\nSound files in " + library_.folder().string() +
                                    " show here."
                              : "");
    // The new text may need another height, which is worked out in viewDidLayoutSubviews().
    view()->setNeedsLayout();
}

// The notice's text, as high as it needs, a third of the way down.
void MediaPickerController::viewDidLayoutSubviews() {
    auto area = emptyNotice_->bounds().size;
    double width = std::max(0.0, area.width - 2 * kSongRowInset);
    double height = std::min(emptyText_->sizeThatFits({width, 0}).height, area.height);
    // Text 60 high in an area of 600 starts at 180, with 360 left below it. Text too tall for the
    // area is capped to its height and starts at 0.
    emptyText_->setFrame({kSongRowInset, (area.height - height) / 3, width, height});
}

int MediaPickerController::numberOfRows(TableView&, int section) {
    return section == 0 ? int(items_.size()) : 0;
}

std::shared_ptr<TableViewCell> MediaPickerController::cellForRow(TableView& table, IndexPath path) {
    auto cell = table.dequeueReusableCell("song", path);
    if (auto row = std::dynamic_pointer_cast<SongRowCell>(cell); row && path.row() < int(items_.size()))
        row->show(items_[size_t(path.row())]);
    return cell;
}

// The showing counts as answered even when the delegate is gone. The flag is set before the
// delegate is called, so a tap that arrives during the call gets nothing, and the returned
// shared_ptr keeps the delegate alive until the call is over.
std::shared_ptr<MediaPickerControllerDelegate> MediaPickerController::answering() {
    if (answered_) return nullptr;
    answered_ = true;
    return delegate.lock();
}

void MediaPickerController::didSelectRow(TableView& table, IndexPath path) {
    // Comes before the checks, so a tap that is then ignored leaves no row highlighted.
    table.deselectRow(path, true);
    if (path.row() < 0 || path.row() >= int(items_.size())) return;
    sys::MusicItem picked = items_[size_t(path.row())];
    auto self = shared_from_this();  // the answer may dismiss and drop the picker
    if (auto receiver = answering()) receiver->mediaPicker(*this, {picked});
}

void MediaPickerController::cancelTapped() {
    // As in didSelectRow(), the delegate may let go of the picker during the call.
    auto self = shared_from_this();
    if (auto receiver = answering()) receiver->mediaPickerDidCancel(*this);
}

ViewPtr MediaPickerController::viewForPickingFile(const std::filesystem::path& file) {
    if (!isViewLoaded() || file.empty()) return nullptr;
    // Compared as text only: "a/./b" and "a/x/../b" both become "a/b", but the disk is not read
    // and symbolic links are not followed.
    auto wanted = file.lexically_normal();
    auto found = std::find_if(items_.begin(), items_.end(), [&](const sys::MusicItem& item) {
        return !item.isCloudItem() && item.assetURL.lexically_normal() == wanted;
    });
    if (found == items_.end()) return nullptr;
    IndexPath path = IndexPath::forRow(int(found - items_.begin()), 0);
    // Scrolled without animation and laid out at once, so that the row's cell can be asked for
    // within this same call.
    table_->scrollToItem(path, ScrollPositionNone, false);
    view()->layoutIfNeeded();
    return table_->cellForRow(path);
}

}  // namespace ui
