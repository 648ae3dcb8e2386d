/*
 * Builds and runs a text layer: a text view and a drawing of the same text over two background
 * boxes, with handles at the corners and on the right edge. A style setter such as setFont stores
 * its value and calls refreshTextView, which restyles the whole text and refits the layer;
 * layoutTextViews then places the inner views and hands the text to the drawing. Handle taps and
 * editing steps reach the delegate through send. Layers have to be made with initWithFrame,
 * because the wiring needs a shared owner that does not exist inside the constructor.
 */
#include "kit/FeaturedLabel.h"

#include "app/AppPictures.h"
#include "kit/TextLayerGeometry.h"
#include "platform/foundation/Device.h"
#include "platform/ui/BlurView.h"

namespace velta {

using foundation::Rect;
using foundation::Size;

// ---- Creation

FeaturedLabel::FeaturedLabel(Passkey, const Rect& frame) : ui::View(frame) {}

std::shared_ptr<FeaturedLabel> FeaturedLabel::initWithFrame(const Rect& frame) {
    auto label = std::make_shared<FeaturedLabel>(Passkey(), frame);
    label->buildSubviews();
    label->installGestures();
    label->textView_->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(label));
    label->setDefaultText("");
    label->showEditingHandles();
    return label;
}

// Two margins shape the layer: 12.5 points to the boxes and 25 to the text. A layer of 200 by 100
// gets boxes of 175 by 75 and a text area of 150 by 50. The corner handles are 25 points wide, so
// their centres fall on the corners of the boxes.
void FeaturedLabel::buildSubviews() {
    const Rect b = bounds();
    const double w = b.width(), h = b.height();
    const Rect frame{12.5, 12.5, w - 25, h - 25};

    bgView_ = std::make_shared<ui::View>(frame);
    bgView_->setBackgroundColor(graphics::Color::clear());
    bgView_->setCornerRadius(4);
    addSubview(bgView_);

    backgroundView_ = std::make_shared<ui::View>(frame);
    backgroundView_->setCornerRadius(4);
    addSubview(backgroundView_);
    setTextBackgroundColor(backgroundColor_);

    drawing_ = std::make_shared<FeaturedTextDrawing>();
    addSubview(drawing_);

    textView_ = std::make_shared<FeaturedTextView>(Rect{25, 25, w - 50, h - 50});
    textView_->setTextContainerInset({});
    textView_->setBackgroundColor(graphics::Color::clear());
    // Touches reach the text view only during an edit: textViewShouldBeginEditing turns them on
    // and textViewDidEndEditing turns them off again.
    textView_->setUserInteractionEnabled(false);
    addSubview(textView_);

    // The masks pin each handle to its corner. layoutTextViews moves the boxes and the text but no
    // handles, so without the masks they would stay behind when the layer changes size.
    btnTopLeft_ = makeCornerHandle({0, 0, 25, 25}, "stickerDelete", ui::FlexibleRightMargin | ui::FlexibleBottomMargin);
    btnTopRight_ = makeCornerHandle({w - 25, 0, 25, 25}, "stickerDuplicate",
                                    ui::FlexibleLeftMargin | ui::FlexibleBottomMargin);
    btnBottomLeft_ = makeCornerHandle({0, h - 25, 25, 25}, "stickerFav", ui::FlexibleRightMargin | ui::FlexibleTopMargin);
    btnBottomRight_ = makeCornerHandle({w - 25, h - 25, 25, 25}, "stickerResize",
                                       ui::FlexibleLeftMargin | ui::FlexibleTopMargin);
    // Centred on the right edge of the boxes: at width 200 it runs from 181.25 to 193.75, with its
    // centre at 187.5, where the box ends.
    btnWidth_ = std::make_shared<ui::Button>(Rect{w - 18.75, (h - 25) / 2, 12.5, 25});
    btnWidth_->setBackgroundColor(graphics::Color::black());
    btnWidth_->setCornerRadius(6.25);
    btnWidth_->setBorderWidth(2);
    btnWidth_->setBorderColor(graphics::Color::whiteColor());
    btnWidth_->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleTopMargin | ui::FlexibleBottomMargin);
    addSubview(btnWidth_);

    auto self = std::static_pointer_cast<FeaturedLabel>(shared_from_this());
    std::weak_ptr<FeaturedLabel> weak = self;
    // The label owns these buttons, so their callbacks hold it weakly; a strong pointer would keep
    // the label alive for good.
    auto on = [weak](void (FeaturedLabelDelegate::*message)(FeaturedLabel&)) {
        return [weak, message](ui::Control&, ui::ControlEvent) {
            if (auto label = weak.lock()) label->send(message);
        };
    };
    btnTopLeft_->addTarget(ui::TouchUpInside, on(&FeaturedLabelDelegate::featuredLabelWillDelete));
    btnTopRight_->addTarget(ui::TouchUpInside, on(&FeaturedLabelDelegate::featuredLabelDuplicating));
    btnBottomLeft_->addTarget(ui::TouchUpInside, on(&FeaturedLabelDelegate::featuredLabelFavourite));
}

ui::ButtonPtr FeaturedLabel::makeCornerHandle(const Rect& frame, const char* picture, unsigned mask) {
    auto button = std::make_shared<ui::Button>(frame);
    // Template rendering lets the tint set below colour the picture. If the picture isn't found,
    // the handle stays a plain white disc that still takes taps.
    if (auto image = AppPictures::named(picture, foundation::Device::current().scale))
        button->setImage(image->withTemplateRendering());
    button->setBackgroundColor(graphics::Color::whiteColor());
    button->setTintColor(graphics::Color::black());
    button->setCornerRadius(12.5);
    button->setBorderWidth(0.5);
    button->setBorderColor(graphics::Color::black());
    button->setAccessibilityValue(picture);
    button->setAutoresizingMask(mask);
    addSubview(button);
    return button;
}

// Without a delegate the message is dropped, so callers need no check of their own.
void FeaturedLabel::send(void (FeaturedLabelDelegate::*message)(FeaturedLabel&)) {
    auto self = shared_from_this();  // the delegate may take the layer off its canvas
    if (auto d = delegate()) ((*d).*message)(*this);
}

// ---- Text and style

void FeaturedLabel::setText(const std::string& text) {
    textView_->setText(text);
    refreshTextView();
}

// Also remembers the text as the placeholder, which the first edit replaces as a whole in
// shouldChangeTextInRange. setText leaves the placeholder alone.
void FeaturedLabel::setDefaultText(const std::string& text) {
    defaultText_ = text;
    textView_->setText(text);
    refreshTextView();
}

void FeaturedLabel::setTextColor(graphics::Color color) { textColor_ = color; refreshTextView(); }
void FeaturedLabel::setFont(const graphics::Font& font) { textFont_ = font; refreshTextView(); }
void FeaturedLabel::setTextAlignment(int64_t alignment) { alignment_ = alignment; refreshTextView(); }
void FeaturedLabel::setCharacterSpacing(double spacing) { textSpacing_ = spacing; refreshTextView(); }
void FeaturedLabel::setTextLineSpacing(double spacing) { lineSpacing_ = spacing; refreshTextView(); }
void FeaturedLabel::setShadowColor(graphics::Color color) { shadowColor_ = color; refreshTextView(); }
void FeaturedLabel::setShadowOffset(Size offset) { shadowOffset_ = offset; refreshTextView(); }
void FeaturedLabel::setTextOutlineColor(graphics::Color color) { outlineColor_ = color; refreshTextView(); }
void FeaturedLabel::setTextOutlineWidth(double width) { outlineWidth_ = width; refreshTextView(); }
void FeaturedLabel::setFeatherEnable(bool on) { feather_ = on; refreshTextView(); }

// Fades the text and its drawing but not the background, which has its own opacity. The size of
// the text doesn't depend on it, so no refit follows.
void FeaturedLabel::setTextOpacity(double opacity) {
    textOpacity_ = opacity;
    textView_->setAlpha(opacity);
    drawing_->setAlpha(opacity);
}

void FeaturedLabel::setTextBackgroundColor(graphics::Color color) {
    backgroundColor_ = color;
    // Clear is passed on untouched, since giving it the background opacity would make it visible.
    // The field keeps the colour as it was set, so opacities don't pile up: 0.5 followed by 0.8
    // shows 0.8, not 0.4.
    backgroundView_->setBackgroundColor(color == graphics::Color::clear() ? color : color.withAlpha(backgroundOpacity_));
}

void FeaturedLabel::setTextBackgroundOpacity(double opacity) {
    backgroundOpacity_ = opacity;
    setTextBackgroundColor(backgroundColor_);
}

void FeaturedLabel::setFontWithName(const std::string& name) { setFont(graphics::Font(name, currentFont().pointSize())); }

// The delegate is told last, when the layer already has its new font and size.
void FeaturedLabel::setFontSize(double pointSize) {
    setFont(currentFont().withSize(pointSize));
    send(&FeaturedLabelDelegate::featuredLabelFontChanged);
}

void FeaturedLabel::increaseFontSize() { setFontSize(currentFont().pointSize() + 1); }
void FeaturedLabel::decreaseFontSize() { setFontSize(currentFont().pointSize() - 1); }

// Reads the text view's font rather than textFont_, as applyCurrentFont changes only the former.
// Size steps and font changes by name therefore start from the size on screen.
graphics::Font FeaturedLabel::currentFont() const { return textView_->font(); }

FeaturedTextAttributes FeaturedLabel::attributedStringDictionary() const {
    FeaturedTextAttributes out;
    auto& a = out.attributes;
    a.font = textFont_;
    a.color = textColor_;
    a.kerning = static_cast<float>(textSpacing_);
    // With no offset and no feather the shadow lies exactly behind the letters, so it takes the
    // text colour and shows no rim of its own. Feather alone is enough to bring in the shadow
    // colour, with a blur of 5.
    const bool shadowShows = shadowOffset_ != Size{} || feather_;
    a.shadow = graphics::TextShadow{shadowShows ? shadowColor_ : textColor_, shadowOffset_, feather_ ? 5.0 : 0.0};
    // The width is negated, so 3 goes out as -3; in Apple's text attributes that sign asks for the
    // fill as well as the stroke.
    a.outline = {outlineColor_, static_cast<float>(-outlineWidth_)};
    // 0 is left and 2 is right; 1 and any other value give centre.
    out.paragraph.alignment = alignment_ == 2   ? graphics::TextAlignment::Right
                              : alignment_ == 0 ? graphics::TextAlignment::Left
                                                : graphics::TextAlignment::Center;
    out.paragraph.lineSpacing = lineSpacing_;
    out.paragraph.wraps = true;
    return out;
}

// Gives the whole text one style, so no mixed styles survive. The typing attributes make newly
// typed characters match, and the fit comes last because it measures the restyled text.
void FeaturedLabel::refreshTextView() {
    const FeaturedTextAttributes style = attributedStringDictionary();
    textView_->setAttributedText(graphics::AttributedString(textView_->text(), style.attributes, style.paragraph));
    textView_->setTypingAttributes(style.attributes);
    fitSize();
}

// ---- Fitting

void FeaturedLabel::updateFavouriteHandle() {
    // A lone heart never shows on a layer whose other handles are hidden.
    const bool handlesShown = !bgView_->isHidden();
    // fitSize calls this too, so the button comes and goes as the text is filled or emptied.
    btnBottomLeft_->setHidden(!handlesShown || textView_->text().empty() || isMeme_);
}

void FeaturedLabel::fitSize() {
    updateFavouriteHandle();
    // A finalWidth_ of 0 means the layer has no fixed width, and lines then wrap at the free
    // width.
    const double wrap = finalWidth_ != 0 ? finalWidth_ : textlayer::freeWrapWidth();
    setSizeForText(textlayer::fittedTextSize(textView_->attributedText(), wrap));
}

void FeaturedLabel::fitWhileScaling(double scale) {
    // Leaves 5% more room than the scaled width: 200 at scale 1.5 wraps at 315, not 300.
    // finalWidth_ itself stays unchanged, so a later fitSize wraps at the old width again unless
    // it is updated.
    const double wrap = finalWidth_ != 0 ? finalWidth_ * scale * 1.05 : 0;
    setSizeForText(textlayer::fittedTextSize(textView_->attributedText(), wrap));
}

void FeaturedLabel::setSizeForText(Size fitted) {
    // Changes the bounds and not the frame, because a layer may be rotated and its frame is then
    // only the box around it.
    setBounds({bounds().origin, textlayer::layerSizeForText(fitted)});
    layoutTextViews();
}

void FeaturedLabel::layoutTextViews() {
    const Rect b = bounds();
    const Rect box{12.5, 12.5, b.width() - 25, b.height() - 25};
    backgroundView_->setFrame(box);
    bgView_->setFrame(box);
    const Rect text{25, 25, b.width() - 50, b.height() - 50};
    textView_->setFrame(text);
    drawing_->show(textView_->attributedText(), text);
}

// Changes what is shown but not textFont_, and doesn't refit. The next refreshTextView puts
// textFont_ back, so a font meant to last has to go through setFont.
void FeaturedLabel::applyCurrentFont(const graphics::Font& font) {
    textView_->setFont(font);
    drawing_->show(textView_->attributedText(), textView_->frame());
}

// ---- Handles

void FeaturedLabel::showEditingHandles() {
    // Has to come before updateFavouriteHandle, which reads this view's hidden flag to learn
    // whether the handles are showing.
    bgView_->setHidden(false);
    bgView_->setBorderColor(graphics::Color::black());
    bgView_->setBorderWidth(1);
    btnWidth_->setHidden(false);
    btnTopLeft_->setHidden(false);
    btnBottomRight_->setHidden(false);
    btnTopRight_->setHidden(isMeme_);
    updateFavouriteHandle();
    send(&FeaturedLabelDelegate::stickerWillShowOption);
}

void FeaturedLabel::hideEditingHandles() {
    // The hidden flag also keeps the favourite button away when the text changes later while the
    // handles are off.
    bgView_->setHidden(true);
    bgView_->setBorderColor(graphics::Color::clear());
    bgView_->setBorderWidth(0);
    for (const auto& button : {btnTopLeft_, btnTopRight_, btnBottomLeft_, btnBottomRight_, btnWidth_})
        button->setHidden(true);
    textView_->resignFirstResponder();
    send(&FeaturedLabelDelegate::stickerWillHideOption);
}

std::shared_ptr<FeaturedLabel> FeaturedLabel::getDuplicateFeaturedLabel() const {
    auto copy = initWithFrame(frame());
    copy->setDelegate(delegate_);
    copy->setTransform(transform());
    // The frame of a rotated layer is larger than the layer itself, so the copy made from it gets
    // its true size here.
    copy->setBounds(bounds());
    copy->layoutTextViews();
    // Goes straight into the text view without a refresh; setters further down, such as
    // setTextColor, restyle and refit it.
    copy->textView_->setText(textView_->text());
    copy->setTextOpacity(textOpacity_);
    copy->setTextFont(textFont_);
    copy->setTextColor(textColor_);
    copy->setTextAlignment(alignment_);
    copy->setCharacterSpacing(textSpacing_);
    copy->setShadowColor(shadowColor_);
    copy->setShadowOffset(shadowOffset_);
    copy->setTextOutlineColor(outlineColor_);
    copy->setTextOutlineWidth(outlineWidth_);
    copy->setTextBackgroundColor(backgroundColor_);
    copy->setTextBackgroundOpacity(backgroundOpacity_);
    copy->setAccessoryToolBar(accessoryToolBar_);
    copy->setDelegate(delegate_);
    return copy;
}

double FeaturedLabel::manageRotationAngle(double radians) { return textlayer::manageRotationAngle(radians); }

// ---- Editing

bool FeaturedLabel::textViewShouldBeginEditing(ui::TextView&) {
    // Set at the start of each edit, so a toolbar handed over after the layer was made is still
    // picked up.
    textView_->setInputAccessoryView(accessoryToolBar_);
    textView_->setUserInteractionEnabled(true);
    return true;
}

void FeaturedLabel::textViewDidBeginEditing(ui::TextView&) {
    send(&FeaturedLabelDelegate::featuredLabelDidBeginEditing);
    showEditingHandles();
    if (View* canvas = superview()) {
        // The blur covers the canvas right beneath this layer, so what lies behind it blurs while
        // the edited text stays sharp. The tag is how textViewDidEndEditing finds it again.
        auto blur = std::make_shared<ui::BlurView>(ui::BlurEffectStyle::Light, canvas->bounds());
        blur->setTag(kEditingBlurTag);
        canvas->insertSubviewBelow(blur, this);
    }
}

void FeaturedLabel::textViewDidEndEditing(ui::TextView&) {
    textView_->setUserInteractionEnabled(false);
    send(&FeaturedLabelDelegate::featuredLabelDidEndEditing);
    if (View* canvas = superview()) {
        // Collected first and removed afterwards, since removing a view changes the list being
        // walked.
        std::vector<ui::ViewPtr> blurs;
        for (const auto& v : canvas->subviews())
            if (v->tag() == kEditingBlurTag) blurs.push_back(v);
        for (const auto& v : blurs) v->removeFromSuperview();
    }
}

bool FeaturedLabel::shouldChangeTextInRange(ui::TextView&, graphics::TextRange, const std::string& text) {
    // Text equal to the placeholder counts as untouched. With the placeholder "Hello", typing "A"
    // leaves just "A", and a deletion clears it all. Both return false, so the text view doesn't
    // apply the edit a second time.
    if (textView_->text() != defaultText_) return true;
    textView_->setText("");
    refreshTextView();
    if (defaultText_.empty()) return true;  // nothing was shown: the edit applies as it is
    // The placeholder is gone, so the edit's range no longer exists: the
    // typed characters become the whole text.
    if (!text.empty()) {
        textView_->setText(text);
        refreshTextView();
    }
    return false;
}

// Typed characters already carry the typing attributes, so a refit is enough and the text needn't
// be rebuilt.
void FeaturedLabel::textViewDidChange(ui::TextView&) { fitSize(); }

}  // namespace velta
