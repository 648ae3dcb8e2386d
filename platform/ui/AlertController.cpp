/*
 * Builds alerts and action sheets out of plain views and turns a tap on a button into one run of
 * an action's handler. Actions and fields are collected first; loadView() then evaluates the
 * enabling rules and lays everything out once, through layOutAlert() or layOutSheet(). Both make
 * their buttons with makeButton(), which ties each button to its action in both directions: taps
 * go to tapped(), and changes of the enabled state come back through onEnabledChange. tapped()
 * dismisses the screen before the handler runs.
 */
#include "platform/ui/AlertController.h"

#include <algorithm>

#include "platform/foundation/Device.h"
#include "platform/ui/Backdrop.h"
#include "platform/ui/Window.h"

namespace ui {

using foundation::Rect;
using graphics::Color;

namespace {

const Color kBlue = Color::rgba(0, 122.0 / 255, 1), kRed = Color::rgba(1, 59.0 / 255, 48.0 / 255);
constexpr double kAlertWidth = 270, kButtonHeight = 44, kFieldHeight = 30, kMargin = 16;

LabelPtr makeLabel(const std::string& text, const graphics::Font& font, double width) {
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setTextAlignment(graphics::TextAlignment::Center);
    auto size = label->sizeThatFits({width, 0});
    // Empty text gets height 0, whatever the font would measure; the layouts leave such labels
    // out.
    label->setFrame({0, 0, width, text.empty() ? 0 : size.height});
    return label;
}

}  // namespace

std::shared_ptr<AlertController> AlertController::make(std::string title, std::string message,
                                                       AlertControllerStyle style) {
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

AlertController::AlertController(std::string title, std::string message, AlertControllerStyle style)
    : title_(std::move(title)), message_(std::move(message)), style_(style) {
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
}

void AlertController::addAction(const AlertActionPtr& action) {
    // Buttons are made once, while the view loads, so an action added later would have none; it is
    // dropped, as is a null one.
    if (!action || isViewLoaded()) return;
    actions_.push_back(action);
}

void AlertController::addTextField(const std::function<void(TextField&)>& configure) {
    if (style_ != AlertControllerStyle::Alert || isViewLoaded()) return;
    auto field = std::make_shared<TextField>(Rect{0, 0, kAlertWidth - 2 * kMargin, kFieldHeight});
    field->setFont(graphics::Font::systemFont(13));
    field->setBackgroundColor(Color::whiteColor());
    field->setBorderColor(Color::white(0.8));
    field->setBorderWidth(1);
    auto pad = std::make_shared<View>(Rect{0, 0, 6, kFieldHeight});
    field->setLeftView(pad);
    field->setLeftViewMode(TextFieldViewMode::Always);
    if (configure) configure(*field);
    // The controller owns the field and the field owns this closure, so a strong reference would
    // keep both alive for ever. The controller must already be held by a shared_ptr here, as it is
    // after make(); otherwise the weak pointer is empty and edits change nothing.
    std::weak_ptr<ViewController> weak = weak_from_this();
    field->addTarget(EditingChanged, [weak](Control&, ControlEvent) {
        if (auto self = std::static_pointer_cast<AlertController>(weak.lock())) self->refreshEnabled();
    });
    fields_.push_back(field);
}

std::vector<std::string> AlertController::texts() const {
    std::vector<std::string> out;
    for (auto& f : fields_) out.push_back(f->text());
    return out;
}

ButtonPtr AlertController::buttonFor(const AlertAction& action) const {
    // Matched by address, so two actions with the same title stay distinct.
    for (auto& [a, b] : buttons_)
        if (a.get() == &action) return b;
    return nullptr;
}

void AlertController::refreshEnabled() {
    auto current = texts();
    // setEnabled() passes the result on to the button through onEnabledChange. On the first call,
    // from loadView(), no buttons exist yet and makeButton() reads the state itself. Actions
    // without a rule keep what was set by hand.
    for (auto& a : actions_)
        if (a->enabledWhen) a->setEnabled(a->enabledWhen(current));
}

ButtonPtr AlertController::makeButton(const AlertActionPtr& action) {
    auto button = std::make_shared<Button>();
    button->setTitle(action->title());
    // The preferred action is looked at only here, so it has to be set before the view loads to
    // show in bold.
    bool bold = action->style() == AlertActionStyle::Cancel || action == preferred_;
    button->setTitleFont(bold ? graphics::Font::boldSystemFont(17) : graphics::Font::systemFont(17));
    button->setTitleColor(action->style() == AlertActionStyle::Destructive ? kRed : kBlue);
    button->setTitleColor(Color::white(0.6), StateDisabled);
    button->setBackgroundColor(Color::white(0.97));
    button->setEnabled(action->isEnabled());
    std::weak_ptr<ViewController> weak = weak_from_this();
    std::weak_ptr<AlertAction> weakAction = action;
    button->addTarget(TouchUpInside, [weak, weakAction](Control&, ControlEvent) {
        auto self = std::static_pointer_cast<AlertController>(weak.lock());
        if (auto a = weakAction.lock(); self && a) self->tapped(a);
    });
    std::weak_ptr<Button> weakButton = button;
    // The action stores this closure, so capturing the action strongly would make it own itself.
    action->onEnabledChange = [weakButton, weakAction] {
        auto b = weakButton.lock();
        auto a = weakAction.lock();
        if (b && a) b->setEnabled(a->isEnabled());
    };
    buttons_.push_back({action, button});
    return button;
}

void AlertController::loadView() {
    auto root = std::make_shared<Backdrop>(Rect{{0, 0}, Window::defaultScreenSize()});
    root->setBackgroundColor(Color::rgba(0, 0, 0, 0.4));
    // On an action sheet a tap on the backdrop cancels.
    if (style_ == AlertControllerStyle::ActionSheet) {
        root->onTap = [this] {
            auto cancel = std::find_if(actions_.begin(), actions_.end(),
                                       [](auto& a) { return a->style() == AlertActionStyle::Cancel; });
            if (cancel != actions_.end()) tapped(*cancel);
        };
    }
    setView(root);
    // Runs before the layout so that the buttons start out with the state the initial texts call
    // for.
    refreshEnabled();
    if (style_ == AlertControllerStyle::Alert) layOutAlert(*root);
    else layOutSheet(*root);
}

void AlertController::layOutAlert(View& root) {
    auto card = std::make_shared<View>();
    card->setBackgroundColor(Color::white(0.97));
    card->setCornerRadius(13);
    card->setClipsToBounds(true);
    double inner = kAlertWidth - 2 * kMargin, y = 20;
    for (auto& label : {makeLabel(title_, graphics::Font::boldSystemFont(17), inner),
                        makeLabel(message_, graphics::Font::systemFont(13), inner)}) {
        if (label->text().empty()) continue;
        label->setFrame({kMargin, y, inner, label->bounds().height()});
        card->addSubview(label);
        y += label->bounds().height() + 4;
    }
    for (auto& field : fields_) {
        y += 8;
        field->setFrame({kMargin, y, inner, kFieldHeight});
        card->addSubview(field);
        y += kFieldHeight;
    }
    y += 20;
    // Two actions side by side (cancel on the left); otherwise stacked, cancel last.
    std::vector<AlertActionPtr> order = actions_;
    // The test picks the cancel action when there are two actions and the others when there are
    // not, and what it picks goes first. OK, Cancel becomes Cancel, OK; Cancel, A, B becomes A, B,
    // Cancel. Being stable, it keeps the order of adding within each group.
    std::stable_partition(order.begin(), order.end(), [&](auto& a) {
        return (order.size() == 2) == (a->style() == AlertActionStyle::Cancel);
    });
    bool sideBySide = order.size() == 2;
    for (size_t i = 0; i < order.size(); ++i) {
        auto button = makeButton(order[i]);
        // With a width of 270 the buttons span 0 to 134.5 and 135.5 to 270, which leaves a 1-point
        // line between them.
        if (sideBySide) button->setFrame({i * kAlertWidth / 2 + (i ? 0.5 : 0), y + 0.5, kAlertWidth / 2 - 0.5, kButtonHeight});
        else button->setFrame({0, y + 0.5 + i * (kButtonHeight + 0.5), kAlertWidth, kButtonHeight});
        card->addSubview(button);
    }
    double rows = sideBySide ? 1 : double(order.size());
    // Each row is a button plus the 0.5 line above it, so three stacked actions add 133.5.
    double height = y + rows * (kButtonHeight + 0.5);
    card->setBackgroundColor(Color::white(0.8));  // the hairlines between buttons
    // The card is now the colour of the lines, so this lighter face covers the part above the
    // buttons. It goes in at index 0 to lie behind the labels and fields already added.
    auto face = std::make_shared<View>(Rect{0, 0, kAlertWidth, y});
    face->setBackgroundColor(Color::white(0.97));
    card->insertSubview(face, 0);
    Rect screen = root.bounds();
    card->setFrame({screen.midX() - kAlertWidth / 2, screen.midY() - height / 2, kAlertWidth, height});
    card->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin | FlexibleBottomMargin);
    root.addSubview(card);
}

void AlertController::layOutSheet(View& root) {
    Rect screen = root.bounds();
    double width = screen.width() - 16, bottom = screen.maxY() - std::max(8.0, foundation::Device::current().safeAreaInsets.bottom);
    // Places a card so that it ends at `bottom`, then moves `bottom` up past it and an 8-point
    // gap. Cards therefore stack upwards in the order of the calls.
    auto cardAt = [&](double height) {
        auto card = std::make_shared<View>(Rect{8, bottom - height, width, height});
        card->setBackgroundColor(Color::white(0.8));
        card->setCornerRadius(13);
        card->setClipsToBounds(true);
        card->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
        root.addSubview(card);
        bottom -= height + 8;
        return card;
    };
    // Cancel actions get their cards during this loop, before the main card is placed, which puts
    // them lowest on the screen.
    std::vector<AlertActionPtr> main;
    for (auto& a : actions_) {
        if (a->style() != AlertActionStyle::Cancel) { main.push_back(a); continue; }
        auto button = makeButton(a);
        button->setFrame({0, 0, width, 57});
        cardAt(57)->addSubview(button);
    }
    std::vector<ViewPtr> rows;
    for (auto& label : {makeLabel(title_, graphics::Font::boldSystemFont(13), width - 32),
                        makeLabel(message_, graphics::Font::systemFont(13), width - 32)})
        if (!label->text().empty()) rows.push_back(label);
    double header = 0;
    for (auto& r : rows) header += r->bounds().height() + 6;
    // The 20 covers 14 above the first label and 6 more below the last. One label 16 high gives 16
    // + 6 + 20 = 42.
    if (header > 0) header += 20;
    double height = header + main.size() * 57.5;
    // With no title, message or action besides cancel there is nothing to put on a second card.
    if (height <= 0) return;
    auto card = cardAt(height);
    double y = header > 0 ? 14 : 0;
    for (auto& r : rows) {
        r->setFrame({16, y, width - 32, r->bounds().height()});
        y += r->bounds().height() + 6;
    }
    if (header > 0) {
        // Added before the labels, which would otherwise be hidden behind it.
        auto face = std::make_shared<View>(Rect{0, 0, width, header});
        face->setBackgroundColor(Color::white(0.97));
        card->addSubview(face);
        for (auto& r : rows) card->addSubview(r);
    }
    for (size_t i = 0; i < main.size(); ++i) {
        auto button = makeButton(main[i]);
        button->setFrame({0, header + 0.5 + i * 57.5, width, 57});
        card->addSubview(button);
    }
}

void AlertController::viewDidAppear(bool) {
    if (!fields_.empty()) fields_.front()->becomeFirstResponder();
}

void AlertController::tapped(const AlertActionPtr& action) {
    // acted_ is set once and not cleared, so further taps while the alert is being dismissed do
    // nothing and only one handler runs.
    if (acted_ || !action->isEnabled()) return;
    acted_ = true;
    Keyboard::endEditing(*view());
    // Held by the completion so that the controller outlives its dismissal until the handler has
    // returned.
    auto keep = std::static_pointer_cast<AlertController>(shared_from_this());
    dismiss(true, [keep, action] { action->perform(); });
}

}  // namespace ui
