/*
 * Holds the rules the text tools share: which menu items exist, how the slider and colour strip
 * act on a layer, and how the strips' cells look. The tool numbers are also the rows of the menu
 * and select the branch in the slider and colour functions. Picking a tool yields the slider's
 * setting, and later slider values go to the same property of the layer. Drawing a colour cell and
 * applying a tap on it must index the colours alike, or a tap would give another colour than the
 * one shown. The chosen row and the layer stay with the caller.
 */
#include "kit/TextToolStrips.h"

#include <algorithm>

#include "app/AppPictures.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Button.h"

namespace velta::texttool {

namespace {

using graphics::Color;

const Color kDarkGrey = Color::white(0.2);
const Color kChipText = Color::rgba(25 / 255.0, 25 / 255.0, 25 / 255.0, 1);

graphics::ImagePtr picture(const std::string& name) {
    return AppPictures::named(name, foundation::Device::current().scale);
}

}  // namespace

EditFeatures::List keyboardMenu(const char* fontIcon) {
    // The order is a contract: each item's position must equal its tool constant in the header, so
    // moving Shadow from position 4 would make its row act as another tool.
    const std::pair<const char*, const char*> kMenu[] = {
        {"Keyboard", "keyboard"},         {"Font", fontIcon},          {"Alignment", "textAlignment"},
        {"Text Color", "textColor"},      {"Shadow", "textShadow"},  {"Outline", "textOutline"},
        {"Background", "textBackground"}, {"Favourite", "textFavourite"},
    };
    EditFeatures::List menu;
    for (const auto& [title, icon] : kMenu) {
        auto item = std::make_shared<EditFeatures>();
        item->strEditFeatureTitle = title;
        item->strEditFeatureImage = icon;
        menu.push_back(item);
    }
    return menu;
}

std::optional<SliderSetting> chooseSliderTool(int tool, FeaturedLabel* label) {
    switch (tool) {
        // Without a layer the slider still gets a setting, here with the value 1.
        case kAlignment: return SliderSetting{1, 20, label ? label->TextSpacing() : 1, 1};
        case kTextColor: return SliderSetting{0, 1, label ? label->TextOpacity() : 1, 0};
        // The width alone can stand for the whole offset because applySliderValue sets width and
        // height to the same value.
        case kShadow: return SliderSetting{-5, 5, label ? label->TextShadowOffset().width : 0, 0};
        case kOutline:
            // Choosing the tool changes the layer at once, replacing its earlier outline width, so
            // the layer agrees with the 2.5 the slider starts at. The background tool does the
            // same with 0.5.
            if (label) label->setTextOutlineWidth(2.5);
            return SliderSetting{0, 5, 2.5, 0};
        case kBackground:
            if (label) label->setTextBackgroundOpacity(0.5);
            return SliderSetting{0, 1, 0.5, 0};
        default: return std::nullopt;
    }
}

void applySliderValue(int tool, FeaturedLabel& label, double value) {
    switch (tool) {
        case kAlignment: label.setCharacterSpacing(value); break;
        case kTextColor: label.setTextOpacity(value); break;
        case kShadow: label.setShadowOffset({value, value}); break;
        case kOutline: label.setTextOutlineWidth(value); break;
        case kBackground: label.setTextBackgroundOpacity(value); break;
        default: break;
    }
}

size_t colourCount(int tool, const std::vector<Color>& colors) {
    if (colors.empty()) return 0;
    // The first entry is the clear colour, which the text colour tool leaves out. With 11 entries
    // that tool has 10 cells and the others 11.
    return tool == kTextColor ? colors.size() - 1 : colors.size();
}

bool applyColour(int tool, size_t row, const std::vector<Color>& colors, FeaturedLabel* label) {
    // The row is checked against the count for this tool, which keeps colors[row + 1] below inside
    // the list: with 11 entries the last text colour row is 9, reading entry 10.
    if (tool < kTextColor || tool > kBackground || row >= colourCount(tool, colors)) return false;
    // A valid tap without a layer still returns true, since false means only that the tool or row
    // does not fit the strip.
    if (!label) return true;
    switch (tool) {
        case kTextColor: label->setTextColor(colors[row + 1]); break;
        case kShadow: label->setShadowColor(colors[row]); break;
        case kOutline: label->setTextOutlineColor(colors[row]); break;
        // Only the background tool can get here, as the range test above has refused every other
        // number.
        default: label->setTextBackgroundColor(colors[row]); break;
    }
    return true;
}

void styleMenuCell(EditItemsCollectionViewCell& cell, const EditFeatures& item, bool chosen) {
    std::string title = item.strEditFeatureTitle.value_or("");
    cell.lblTitle->setText(title);
    cell.lblTitle->setFont(graphics::Font("CircularStd-Book", 12));
    cell.lblTitle->setTextColor(Color::white(1, chosen ? 1 : 0.6));
    auto icon = picture(item.strEditFeatureImage.value_or(""));
    // Template rendering lets the tint colour below decide the icon's colour. A picture that is
    // not found clears the image, so no earlier icon stays in the cell.
    cell.imageVw->setImage(icon ? icon->withTemplateRendering() : nullptr);
    cell.imageVw->setTintColor(Color::whiteColor());
    cell.viewImageSuper->setBackgroundColor(Color::clear());
    cell.viewImageSuper->setBorderWidth(2);
    cell.viewImageSuper->setBorderColor(chosen ? Color::whiteColor() : kDarkGrey);
    cell.viewImageSuper->setCornerRadius(cell.bounds().width() / 2);
    cell.lblSubTile->setHidden(true);
    cell.dotNew->setHidden(true);
    cell.setAccessibilityLabel(title);
}

void styleFontPackCell(KeyboardTopCollectionViewCell& cell, const std::string& pack, bool chosen) {
    cell.textLabel->setText(pack);
    cell.textLabel->setTextAlignment(graphics::TextAlignment::Center);
    cell.imageVwBg->setHidden(true);
    cell.selectedView->setHidden(true);
    cell.textLabel->setFont(graphics::Font("CircularStd-Black", 14));
    cell.textLabel->setTextColor(kChipText);
    cell.setBackgroundColor(Color::white(1, chosen ? 0.8 : 0.1));
    // Half the height rounds the ends fully: a cell 30 points high gets a radius of 15.
    cell.setCornerRadius(cell.bounds().height() / 2);
    cell.setAccessibilityLabel(pack);
}

void styleFontCell(KeyboardTopCollectionViewCell& cell, const std::string& font, bool chosen) {
    cell.textLabel->setText(font);
    cell.textLabel->setTextAlignment(graphics::TextAlignment::Center);
    cell.imageVwBg->setHidden(true);
    cell.selectedView->setHidden(true);
    // Each name is drawn in its own font, so the strip doubles as a preview.
    cell.textLabel->setFont(graphics::Font(font, 28));
    cell.textLabel->setTextColor(Color::white(1, chosen ? 1 : 0.2));
    cell.setAccessibilityLabel(font);
}

void styleColourCell(FilterCollectionViewCell& cell, int tool, size_t row, const std::vector<Color>& colors,
                     bool chosen) {
    std::string title;
    // The text colour tool has no clear cell, so its row 0 falls through to the first palette
    // colour.
    if (tool != kTextColor && row == 0) {
        title = "CLEAR";
        auto none = picture("None");
        cell.imageVw->setImage(none ? none->withTemplateRendering() : nullptr);
        cell.imageVw->setTintColor(Color::black());
        cell.imageVw->setBackgroundColor(Color::clear());
    } else {
        // Turns the row into a palette number, leaving out the clear cell. Row 3 of the shadow
        // tool is "C2" with colors[3]; row 3 of the text colour tool is "C3" with colors[4].
        // applyColour picks the same entries.
        size_t palette = tool == kTextColor ? row : row - 1;
        title = "C" + std::to_string(palette);
        // Removes a "None" picture left from an earlier use of the cell, which would cover the
        // colour.
        cell.imageVw->setImage(nullptr);
        if (palette + 1 < colors.size()) cell.imageVw->setBackgroundColor(colors[palette + 1]);
    }
    cell.setCornerRadius(5);
    cell.lblTitle->setText(title);
    cell.lblTitle->setFont(graphics::Font("CircularStd-Book", 10));
    cell.lblTitle->setTextColor(chosen ? Color::whiteColor() : Color::black());
    cell.setBackgroundColor(chosen ? Color::black() : Color::whiteColor());
    cell.viewImageSelected->setHidden(true);
    cell.setAccessibilityLabel(title);
}

void styleFavouriteCell(FilterCollectionViewCell& cell, const TextFavouritePtr& favourite, size_t row,
                        std::function<void()> onDelete) {
    cell.setCornerRadius(4);
    cell.setBorderWidth(0.5);
    cell.setBorderColor(kDarkGrey);
    cell.viewImageSelected->setHidden(true);
    cell.lblTitle->setText("");
    cell.imageVw->setContentMode(ui::ContentMode::ScaleAspectFit);
    cell.imageVw->setImage(favourite ? favourite->thumb : nullptr);
    cell.setAccessibilityLabel("Favourite " + std::to_string(row + 1));
    // A cell styled before still holds its delete button. Tag 1 marks it for removal; otherwise
    // buttons would pile up, each with the onDelete of an earlier favourite.
    for (const auto& sub : cell.contentView()->subviews())
        if (sub->tag() == 1) sub->removeFromSuperview();
    // Sits 2 points from the top and right edges: in a cell 100 wide it spans 72 to 98. The corner
    // radius of 13 is half its side, making it round.
    auto remove = std::make_shared<ui::Button>(foundation::Rect{cell.bounds().width() - 28, 2, 26, 26});
    remove->setTag(1);
    remove->setTitle("\u2715");
    remove->setCornerRadius(13);
    remove->setBackgroundColor(Color::rgba(0, 0, 0, 0.6));
    remove->setAccessibilityLabel("Delete Favourite " + std::to_string(row + 1));
    // The button owns the callback from here on, so whatever onDelete captures must stay valid as
    // long as the button can be tapped. An empty callback makes the tap do nothing.
    remove->addTarget(ui::TouchUpInside, [onDelete = std::move(onDelete)](ui::Control&, ui::ControlEvent) {
        if (onDelete) onDelete();
    });
    cell.contentView()->addSubview(remove);
}

double chipWidth(const std::string& text, const graphics::Font& font, double pad) {
    auto measured = graphics::TextLayout::measure(graphics::AttributedString(text, graphics::TextAttributes{font}),
                                                  {300, 9999});
    // With a pad of 20, a name measuring 45 gives 65, while one measuring 30 gives 50 and is
    // raised to 60.
    return std::max(measured.width + pad, 60.0);
}

}  // namespace velta::texttool
