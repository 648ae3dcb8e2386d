/*
 * Shows the contest rules as a one-row table under a title and a picture whose height follows its
 * proportions. contestText builds the styled text and marks two ranges with made-up link schemes;
 * cellForRow puts it into the cell and makes the screen the text view's delegate. A tap on a link
 * then comes back to shouldInteractWithURL, which picks the action by scheme. caption is the one
 * source for the displayed, linked and copied caption, so the three agree.
 */
#include "account/ContestDetailViewController.h"

#include "account/ContestTableViewCell.h"
#include "account/SocialLinks.h"
#include "app/AppPictures.h"
#include "kit/PageBar.h"
#include "platform/foundation/Device.h"
#include "platform/system/Application.h"
#include "platform/system/Pasteboard.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Settings", "ContestDetailViewController", ContestDetailViewController);

namespace {

constexpr const char* kCell = "cell";

}  // namespace

std::string ContestDetailViewController::caption() { return "#velta Edited with " + SocialLinks::accountMention(); }

graphics::AttributedString ContestDetailViewController::contestText() {
    const std::string mention = SocialLinks::accountMention();
    // The first piece is a std::string because two plain literals cannot be joined with +; each
    // later + then appends to a string.
    const std::string text = std::string("Price :\n") + "Profile shown As a Cover Photo On VELTA Home Page.\n" + "\n" +
                             "Details :\n" + "To enter this challenge you need to follow this\n" + "\n" +
                             "- Follow our Instagram Page " + mention + "\n" +
                             "- Edit Photos & Videos with our app and Upload on your Instagram Profile with Following "
                             "Caption : " + caption() + "\n" +
                             "- Tag at-least 5 Friends.\n" + "\n" +
                             "We will choose best profile every week & give award.";
    graphics::AttributedString out(text, graphics::TextAttributes(graphics::Font::systemFont(18)));
    // The mention occurs twice, in the follow line and at the end of the caption. The caption's
    // link is set second and over its whole range, mention included. A text that is not found just
    // gets no link, so the wording above and these lookups must change together.
    if (auto range = out.find(mention)) out.setLink(*range, "tag2://");
    if (auto range = out.find(caption())) out.setLink(*range, "tag1://");
    for (const char* heading : {"Price :", "Details :"})
        if (auto range = out.find(heading)) out.setFont(*range, graphics::Font::boldSystemFont(18));
    return out;
}

// ---- Layout and life cycle

void ContestDetailViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    // Everything hangs from the safe area: with an inset of 47 the back control spans 47 to 91,
    // the title 91 to 135, and the table starts at 139.
    const double top = foundation::Device::current().safeAreaInsets.top;
    auto root = makeWhitePage();
    btnBack = addTextBackButton(*root, {8, top, 60, 44});
    lblTitle = std::make_shared<ui::Label>(foundation::Rect{20, top + 44, size.width - 40, 44});
    lblTitle->setNumberOfLines(0);
    root->addSubview(lblTitle);
    tableview = std::make_shared<ui::TableView>(foundation::Rect{});
    fillBelow(*root, tableview, top + 92);
    setView(root);
}

void ContestDetailViewController::viewDidLoad() {
    std::weak_ptr<ContestDetailViewController> weak =
        std::static_pointer_cast<ContestDetailViewController>(shared_from_this());
    lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    // strTitle is read once, here, so it must be set before the view loads; a later change does
    // not reach the label.
    lblTitle->setText(strTitle);
    tableview->registerCellClass<ContestTableViewCell>(kCell);
    // No fixed height is given because the length of the text decides it;
    // ContestTableViewCell::sizeThatFits does the measuring.
    tableview->setRowHeight(ui::TableView::automaticDimension);
    tableview->setDataSource(weak);
    tableview->setDelegate(weak);
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->backClick();
    });
}

void ContestDetailViewController::viewWillAppear(bool) {
    auto picture = AppPictures::named("contest", foundation::Device::current().scale);
    const double width = view()->bounds().width();
    double height = 0;
    // Scales the picture to the full width: 1200 by 600 on a 390 point view gives a height of 195.
    // Without a picture, or with one of zero width, the height stays 0, which also avoids a
    // division by zero.
    if (picture && picture->size().width > 0) height = width * picture->size().height / picture->size().width;
    auto header = std::make_shared<ui::ImageView>(foundation::Rect{0, 0, width, height});
    header->setImage(picture);
    tableview->setTableHeaderView(header);
}

// ---- Actions

void ContestDetailViewController::backClick() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

std::shared_ptr<ui::TableViewCell> ContestDetailViewController::cellForRow(ui::TableView& table, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<ContestTableViewCell>(table.dequeueReusableCell(kCell, path));
    // A cell of another type, or none, ends as a null pointer and is returned before its text view
    // is used.
    if (!cell) return cell;
    cell->textView->setAttributedText(contestText());
    cell->textView->setLinkTextColor(graphics::Color::black());
    cell->textView->setDelegate(std::static_pointer_cast<ContestDetailViewController>(shared_from_this()));
    return cell;
}

bool ContestDetailViewController::shouldInteractWithURL(ui::TextView&, const std::string& url, graphics::TextRange) {
    const std::string scheme = sys::Application::schemeOf(url);
    if (scheme == "tag2") {
        SocialLinks::openOrTell(SocialLinks::instagramAccount(), SocialLinks::kInstagramMissing);
    } else if (scheme == "tag1") {
        sys::Pasteboard::general().setString(caption());
        ui::Toast::show("Copied.");
    }
    return false;
}

}  // namespace velta
