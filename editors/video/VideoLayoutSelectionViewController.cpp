/*
 * Shows a screen where the user names a project and picks a canvas shape for a list of clips, then
 * pushes the video editor for that choice. The view is built first, then wired to its delegates
 * and buttons, and the shapes are reloaded before each appearance. Tapping a tile plays a short
 * bounce before the editor opens, while Skip goes there directly with the original-shape row and
 * the typed name. Both paths meet in one method that builds the editor from the clip list, so that
 * list must be set before a choice is made. A shared flag ignores further tile taps while an
 * opening is under way.
 */
#include "editors/video/VideoLayoutSelectionViewController.h"

#include <cmath>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/DeviceInterfaceIdiom.h"
#include "editors/video/VideoCanvasRatio.h"
#include "editors/video/VideoRatioCollectionViewCell.h"
#include "kit/VideoEditorEntry.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/system/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/ScreenInputs.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Video", "VideoLayoutSelectionViewController", VideoLayoutSelectionViewController);

namespace {

// For tools that open screens by name: {"arrayVideo": ["clip.mov", ...]}.
const ui::ScreenInputs::Registration kChooserInputs(
    "Video", "VideoLayoutSelectionViewController",
    [](ui::ViewController& screen, const foundation::Json& inputs, std::string* error) {
        auto* chooser = dynamic_cast<VideoLayoutSelectionViewController*>(&screen);
        // Input that is not an object yields end() here, so the check below rejects it the same
        // way as a missing key.
        const auto files = inputs.is_object() ? inputs.find("arrayVideo") : inputs.end();
        if (!chooser || files == inputs.end() || !files->is_array()) {
            if (error) *error = "the chooser takes {\"arrayVideo\": [file, ...]}";
            return false;
        }
        // The names are gathered in a local list first, so one bad entry returns an error and
        // leaves the chooser's current clips untouched. An empty array passes and sets an empty
        // list.
        std::vector<std::filesystem::path> list;
        for (const auto& file : *files) {
            if (!file.is_string()) {
                if (error) *error = "arrayVideo holds file names only";
                return false;
            }
            list.emplace_back(file.get<std::string>());
        }
        chooser->setArrayVideo(list);
        return true;
    });

constexpr double kBarHeight = 44, kFieldHeight = 44, kSide = 16;

// The chooser must already be owned by a shared_ptr when this is called, so it cannot be used from
// a constructor.
std::shared_ptr<VideoLayoutSelectionViewController> chooserSelf(VideoLayoutSelectionViewController& chooser) {
    return std::static_pointer_cast<VideoLayoutSelectionViewController>(chooser.shared_from_this());
}

std::shared_ptr<ui::Button> barButton(const char* title, foundation::Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setAccessibilityLabel(title);
    button->setTitleColor(graphics::Color::whiteColor());
    return button;
}

}  // namespace

std::string VideoLayoutSelectionViewController::projectName(const foundation::Date& date) {
    return kNamePrefix + foundation::formatDate(date, kDateFormat);
}

// Takes the insets and the n - 1 gaps off the grid width and splits the rest into n square
// pictures, with the name's height added below. For example, a width of 320 with side insets of
// 10, spacing of 10 and three columns gives (320 - 20 - 20) / 3 = 93.3, floored to 93. Rounding
// down matters: three tiles with their gaps and insets then take 319 and still fit on one row.
foundation::Size VideoLayoutSelectionViewController::cellSize(double gridWidth, foundation::EdgeInsets inset,
                                                               double spacing, bool tablet) {
    const int n = columns(tablet);
    const double width = std::floor((gridWidth - inset.left - inset.right - spacing * (n - 1)) / n);
    // A grid narrower than its insets and gaps would give a negative width, so the side stops at
    // zero.
    const double side = std::max(0.0, width);
    return {side, side + VideoRatioCollectionViewCell::kNameHeight};
}

// ---- Layout and life cycle

void VideoLayoutSelectionViewController::loadView() {
    // Frames are computed for the default screen size; the autoresizing masks adapt them if the
    // view gets another size.
    const auto size = ui::Window::defaultScreenSize();
    const double top = foundation::Device::current().safeAreaInsets.top;
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::black());
    btnBack = barButton("Back", {kSide, top, 70, kBarHeight});
    btnSkip = barButton("Skip", {size.width - kSide - 70, top, 70, kBarHeight});
    btnSkip->setAutoresizingMask(ui::FlexibleLeftMargin);
    // Each side button ends 86 points in (16 + 70), so 90 points kept free on both sides centre
    // the heading without overlap.
    lblHeading = std::make_shared<ui::Label>(foundation::Rect{90, top, size.width - 180, kBarHeight});
    lblHeading->setText("Select Layout");
    lblHeading->setFont(graphics::Font("CircularStd-Bold", 18));
    lblHeading->setTextColor(graphics::Color::whiteColor());
    lblHeading->setTextAlignment(graphics::TextAlignment::Center);
    lblHeading->setAutoresizingMask(ui::FlexibleWidth);
    const double fieldTop = top + kBarHeight + 8;
    tfTitle = std::make_shared<ui::TextField>(foundation::Rect{kSide, fieldTop, size.width - 2 * kSide, kFieldHeight});
    tfTitle->setAccessibilityLabel("Project name");
    tfTitle->setFont(graphics::Font("CircularStd-Book", 16));
    tfTitle->setTextColor(graphics::Color::whiteColor());
    tfTitle->setBackgroundColor(graphics::Color::white(0.12));
    tfTitle->setCornerRadius(8);
    tfTitle->setLeftView(std::make_shared<ui::View>(foundation::Rect{0, 0, 12, kFieldHeight}));  // padding
    tfTitle->setLeftViewMode(ui::TextFieldViewMode::Always);
    tfTitle->setAutoresizingMask(ui::FlexibleWidth);
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setSectionInset({kInset, kInset, kInset, kInset});
    layout->setMinimumInteritemSpacing(kSpacing);
    layout->setMinimumLineSpacing(kLineSpacing);
    const double gridTop = fieldTop + kFieldHeight + 8;
    cv = std::make_shared<ui::CollectionView>(foundation::Rect{0, gridTop, size.width, size.height - gridTop}, layout);
    cv->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    cv->setBackgroundColor(graphics::Color::black());
    // The element type is spelled out because the views have different pointer types, which a
    // plain braced list could not deduce.
    for (const auto& view : std::initializer_list<ui::ViewPtr>{btnBack, lblHeading, btnSkip, tfTitle, cv})
        root->addSubview(view);
    setView(root);
}

void VideoLayoutSelectionViewController::viewDidLoad() {
    auto me = chooserSelf(*this);
    // The button handlers hold a weak pointer: the chooser keeps the buttons, so a strong one
    // would form a cycle and keep it alive.
    std::weak_ptr<VideoLayoutSelectionViewController> weak = me;
    tfTitle->setText(projectName(foundation::Date::now()));
    tfTitle->setDelegate(me);
    cv->registerCellClass<VideoRatioCollectionViewCell>(kCell);
    cv->setDataSource(me);
    cv->setDelegate(me);
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto chooser = weak.lock()) chooser->backClick();
    });
    btnSkip->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto chooser = weak.lock()) chooser->skipClickedClick();
    });
}

void VideoLayoutSelectionViewController::viewWillAppear(bool) {
    // Coming back from the editor makes the tiles tappable again.
    opening_ = false;
    arrayRatio = VideoCanvasRatio::chooserRatio();
    cv->reloadData();
    sys::Application::shared().setStatusBarHidden(true, true);
}

void VideoLayoutSelectionViewController::viewDidDisappear(bool) {
    sys::Application::shared().setStatusBarHidden(false, true);
}

// ---- Actions

void VideoLayoutSelectionViewController::backClick() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

// The title is a local copy that outlives the call, so passing its address is enough.
void VideoLayoutSelectionViewController::skipClickedClick() {
    const std::string title = tfTitle->text();
    openEditor(int(VideoCanvasRatio::kOriginalRow), &title);
}

void VideoLayoutSelectionViewController::ratioTapped(int row) {
    // A second tap during the bounce stops here, as does a row outside the current list.
    if (opening_ || row < 0 || size_t(row) >= arrayRatio.size()) return;
    opening_ = true;
    AppDelegate::shared()->haptikFeedback();
    auto cell = std::dynamic_pointer_cast<VideoRatioCollectionViewCell>(cv->cellForItem({0, row}));
    std::weak_ptr<VideoLayoutSelectionViewController> weak = chooserSelf(*this);
    auto open = [weak, row](bool) {
        if (auto chooser = weak.lock()) chooser->openEditor(row, nullptr);
    };
    // Without a cell to animate, the editor opens at once.
    if (!cell) return open(true);
    std::weak_ptr<ui::ImageView> picture = cell->imgRatio;
    auto scaleTo = [picture](double scale) {
        return [picture, scale] {
            if (auto view = picture.lock()) view->setTransform(foundation::AffineTransform::scale(scale, scale));
        };
    };
    // The two springs are chained through their completions: the picture shrinks, returns to full
    // size, and only then does the editor open. If the chooser is gone by that time, the weak
    // pointer fails to lock and nothing opens.
    ui::animateSpring(kBounceDuration, 0, 0.8, 0.4, ui::CurveEaseIn, scaleTo(kPressedScale),
                      [scaleTo, open](bool) {
                          ui::animateSpring(kBounceDuration, 0, 0.5, 0.9, ui::CurveEaseOut, scaleTo(1), open);
                      });
}

// A null title leaves the editor's own title as it is. On failure the flag is cleared so that
// another tile can be tapped; on success it stays set until the chooser appears again.
void VideoLayoutSelectionViewController::openEditor(int row, const std::string* title) {
    auto editor = VideoEditorEntry::editor(arrayVideo, row);
    auto* navigation = navigationController();
    if (!editor || !navigation) {
        if (editor) foundation::logLine("Video layout: no navigation stack to open the editor on");
        opening_ = false;
        return;
    }
    if (title) editor->setTitle(*title);
    navigation->pushViewController(editor, true);
}

// ---- Grid

int VideoLayoutSelectionViewController::numberOfItems(ui::CollectionView&, int section) {
    return section == 0 ? int(arrayRatio.size()) : 0;
}

foundation::Size VideoLayoutSelectionViewController::tileSize() const {
    // The insets and spacing must match those given to the flow layout in loadView, or the
    // computed tiles may not fill the row as planned. The width is read on each call, so the size
    // follows the grid's current bounds.
    return cellSize(cv->bounds().width(), {kInset, kInset, kInset, kInset}, kSpacing, isPad());
}

std::shared_ptr<ui::CollectionViewCell> VideoLayoutSelectionViewController::cellForItem(ui::CollectionView& view,
                                                                                        ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<VideoRatioCollectionViewCell>(view.dequeueReusableCell(kCell, path));
    if (!cell || path.item < 0 || size_t(path.item) >= arrayRatio.size()) return cell;
    const auto& row = arrayRatio[size_t(path.item)];
    cell->setAccessibilityLabel(row.at("name"));
    cell->lblName->setText(row.at("name"));
    cell->lblName->setFont(graphics::Font("CircularStd-Book", 14));
    cell->lblName->setTextColor(graphics::Color::whiteColor());
    auto picture = AppPictures::named(row.at("image"), foundation::Device::current().scale);
    // Template rendering draws the picture in the tint colour set below. A picture that isn't
    // found sets null, so a reused cell does not keep the previous row's image.
    cell->imgRatio->setImage(picture ? picture->withTemplateRendering() : nullptr);
    cell->imgRatio->setRenderingMode(ui::ImageRenderingMode::Template);
    cell->imgRatio->setTintColor(graphics::Color::whiteColor());
    cell->imgRatio->setBorderWidth(2);
    cell->imgRatio->setBorderColor(graphics::Color::white(0.2));
    // The radius is half the tile's width, so a 93-point tile gets 46.5.
    cell->imgRatio->setCornerRadius(tileSize().width / 2);
    // A reused cell may still carry the scale from a tap's bounce, so it is put back to full size.
    cell->imgRatio->setTransform(foundation::AffineTransform::identity());
    return cell;
}

std::optional<foundation::Size> VideoLayoutSelectionViewController::sizeForItem(ui::CollectionView&,
                                                                                ui::CollectionViewLayout&,
                                                                                ui::IndexPath) {
    return tileSize();
}

void VideoLayoutSelectionViewController::didSelectItem(ui::CollectionView&, ui::IndexPath path) {
    ratioTapped(path.item);
}

// ---- Name field

bool VideoLayoutSelectionViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

}  // namespace velta
