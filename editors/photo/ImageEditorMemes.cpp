// The photo editor's meme captions (a top and a bottom text layer in a
// fixed style, at most one of each) and its quick caption (one plain
// text field across the canvas, dragged up and down).

#include <algorithm>

#include "app/AppPictures.h"
#include "editors/photo/ImageEditorViewController.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/FeaturedLabel.h"
#include "kit/QuickCaption.h"
#include "platform/foundation/Device.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

// Builds the meme panel, puts the two fixed-style captions on the canvas and takes them off again,
// and passes the plain caption field on to QuickCaption. A strip tap reaches addNewMeme or
// deleteMemes, and a caption is known by its tag, which is how duplicates are refused and both are
// found for removal. Captions are ordinary text layers held both in viewMain and in arrayStickers.
// buildMemePanel has to run before setupNewMeme, which fills and reloads the strip made there.
constexpr double kMemePanelHeight = 150;
constexpr double kMemeOverhang = 25;  // captions reach past the canvas's edge
const Color kDarkGrey = Color::white(0.2);
const Color kIconGround = Color::rgba(25 / 255.0, 25 / 255.0, 25 / 255.0, 1);

}  // namespace

void ImageEditorViewController::buildMemePanel() {
    double width = view()->bounds().width();
    viewMeme = std::make_shared<ui::View>(Rect{0, 0, width, kMemePanelHeight});
    viewMeme->setBackgroundColor(Color::rgba(0.08, 0.08, 0.09, 1));
    btnCloseMeme = makeTitleButton("Close", {width - 88, 0, 80, 40});
    // The strip takes 48 to 143 of the panel's 150 points, so it clears the 40-point Close button
    // above it.
    collectionVwMeme = makeStrip({0, 48, width, 95}, {58, 95});
    collectionVwMeme->registerCellClass<EditItemsCollectionViewCell>("ratioCell");
    viewMeme->addSubview(btnCloseMeme);
    viewMeme->addSubview(collectionVwMeme);
    view()->addSubview(viewMeme);
    panels_.add(viewMeme, kMemePanelHeight);  // parked below the screen
    onTap(btnCloseMeme, &ImageEditorViewController::hideMemeOption);
}

void ImageEditorViewController::setupNewMeme() {
    adoptStrips({collectionVwMeme});
    arrayMeme.clear();
    // The order is part of the behaviour: layerStripSelect goes by row number, with 0 adding the
    // top caption, 1 the bottom one and the rest deleting. Moving an entry here means changing
    // that method too.
    for (const auto& [title, icon] : {std::pair{"Top", "TopMeme"}, {"Bottom", "BottomMeme"}, {"Delete", "delete"}}) {
        auto item = std::make_shared<EditFeatures>();
        item->strEditFeatureTitle = title;
        item->strEditFeatureImage = icon;
        arrayMeme.push_back(item);
    }
    collectionVwMeme->reloadData();
}

void ImageEditorViewController::showMemeOption() {
    setTitleBarButtonsHidden(true);
    showOptionViewWithAnimation(viewMeme, viewBottom);
}

void ImageEditorViewController::hideMemeOption() {
    setTitleBarButtonsHidden(false);
    // The title buttons come back in either case, but the slide runs only for a panel that is up,
    // so a second call does not animate the tool strip again.
    if (isPanelShown(viewMeme)) hideOptionViewWithAnimation(viewBottom, viewMeme);
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::layerStripCell(ui::CollectionView& view,
                                                                                  ui::IndexPath path) {
    if (&view == collectionVwStickerCategory.get() || &view == collectionVwSticker.get())
        return stickerStripCell(view, path);
    if (&view == collectionVwWatermark.get()) return watermarkCell(view, path);
    if (&view != collectionVwMeme.get()) return textStripCell(view, path);
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("ratioCell", path));
    // A negative item is raised to 0 before the cast, since it would otherwise wrap to a huge row.
    size_t row = size_t(std::max(0, path.item));
    if (row >= arrayMeme.size()) return cell;
    std::string title = arrayMeme[row]->strEditFeatureTitle.value_or("");
    cell->lblTitle->setText(title);
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 12));
    cell->lblTitle->setTextColor(Color::whiteColor());
    auto icon = AppPictures::named(arrayMeme[row]->strEditFeatureImage.value_or(""), foundation::Device::current().scale);
    // Template rendering lets the tint colour set on the next line paint the icon white.
    cell->imageVw->setImage(icon ? icon->withTemplateRendering() : nullptr);
    cell->imageVw->setTintColor(Color::whiteColor());
    cell->imageVw->setContentMode(ui::ContentMode::ScaleAspectFill);
    cell->imageVw->setClipsToBounds(true);
    cell->viewImageSuper->setBackgroundColor(kIconGround);
    cell->viewImageSuper->setBorderWidth(2);
    cell->viewImageSuper->setBorderColor(kDarkGrey);
    cell->viewImageSuper->setCornerRadius(cell->bounds().width() / 2);
    cell->lblSubTile->setHidden(true);
    cell->dotNew->setHidden(true);
    cell->setAccessibilityLabel(title);
    return cell;
}

// ---- Meme captions

void ImageEditorViewController::placeMeme(FeaturedLabel& caption) {
    Rect frame = caption.frame();
    double canvasHeight = viewMain->bounds().height();
    // Bottom edge worked out: on a canvas 400 high, a caption 110 high gets y = 400 - 110 + 25 =
    // 315 and ends at 425, 25 points past the edge. The top caption starts at -25.
    double y = caption.tag() == kTopMemeTag ? -kMemeOverhang : canvasHeight - frame.height() + kMemeOverhang;
    caption.setFrame({frame.origin.x, y, frame.width(), frame.height()});
    // Only x is centred. The centre's y is read back after setFrame, so the height just chosen
    // stays.
    caption.setCenter({viewMain->bounds().midX(), caption.center().y});
}

void ImageEditorViewController::addNewMeme(int tag) {
    // One caption per tag: if a layer with this tag is already on the canvas, the tap changes
    // nothing, and the text typed there is kept.
    for (const auto& layer : viewMain->subviews())
        if (layer->tag() == tag) return;
    auto caption = FeaturedLabel::initWithFrame({10, 0, viewMain->bounds().width(), 110});
    caption->setTag(tag);
    caption->setIsMeme(true);
    caption->setDefaultText("ENTER TEXT");
    addTextLayer(caption);
    caption->setFont(graphics::Font("Impact", 48));
    caption->setTextBackgroundColor(Color::clear());
    caption->setTextBackgroundOpacity(0);
    caption->setTextColor(Color::whiteColor());
    caption->setTextOutlineColor(Color::black());
    caption->setTextOutlineWidth(2);
    caption->hideEditingHandles();
    viewMain->addSubview(caption);
    manageFrontViewsOfMainView();
    arrayStickers.push_back(caption);
    // Placing reads the caption's frame height, so it comes after the font and outline are set.
    // The tap that follows then selects a caption already at its edge.
    placeMeme(*caption);
    featuredLabelTapped(*caption);
}

void ImageEditorViewController::deleteMemes() {
    // The captions are gathered first and removed in a second loop, so removal cannot disturb the
    // walk over the canvas's subviews.
    std::vector<ui::ViewPtr> captions;
    for (const auto& layer : viewMain->subviews())
        if (layer->tag() == kTopMemeTag || layer->tag() == kBottomMemeTag) captions.push_back(layer);
    for (const auto& caption : captions) {
        // The selection is dropped before the layer goes, so selectedText does not keep pointing
        // at a removed caption.
        if (selectedText == caption) selectedText = nullptr;
        removeLayer(caption);
    }
}

// ---- Quick caption (the kit's)

void ImageEditorViewController::memeSetup() {
    // The field belongs to this controller and holds the callback; a strong pointer in it would
    // make a cycle and keep both alive.
    std::weak_ptr<ImageEditorViewController> weak = self();
    textFieldMeme = QuickCaption::makeField(std::static_pointer_cast<ui::TextFieldDelegate>(self()),
                                            [weak](ui::GestureRecognizer& g) {
                                                if (auto me = weak.lock()) me->memeMove(g);
                                            });
    resetMemeField();
}

void ImageEditorViewController::resetMemeField() { QuickCaption::reset(*textFieldMeme, *viewMain); }

void ImageEditorViewController::addMemeToVideo() {
    QuickCaption::show(textFieldMeme, *viewMain, [this] { manageFrontViewsOfMainView(); });
}

void ImageEditorViewController::memeMove(ui::GestureRecognizer& gesture) {
    QuickCaption::move(*textFieldMeme, gesture, *viewMain);
}

bool ImageEditorViewController::textFieldShouldReturn(ui::TextField& field) {
    // The title buttons return for whichever field ended, the quick caption or another one.
    setTitleBarButtonsHidden(false);
    if (&field == textFieldMeme.get()) QuickCaption::returned(field);
    else field.resignFirstResponder();
    return true;
}

}  // namespace velta
