/*
 * Builds the template table screen in code, wires it up and keeps the table in step with the
 * catalogue. loadView creates the views that viewDidLoad then connects, and getData runs last
 * because it can change them at once. The catalogue core is made on first need, and both of its
 * events end in catalogueShown, which removes the busy view and reloads the table. Callbacks
 * handed to other objects hold the screen weakly, so none of them keeps it alive.
 */
#include "kit/PageBar.h"
#include "templates/catalogue/TemplatesViewController.h"

#include "app/AppDelegate.h"
#include "kit/HomeTableViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/photos/Authorization.h"
#include "platform/system/Application.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "templates/catalogue/TemplateDownloads.h"

namespace velta {

VELTA_REGISTER_SCREEN("Template", "TemplatesViewController", TemplatesViewController);

namespace {

constexpr double kBarHeight = 44, kSearchSide = 40;

}  // namespace

TemplatesViewController::TemplatesViewController() = default;

TemplatesViewController::~TemplatesViewController() {
    // Zero means viewDidLoad never registered an observer. The download centre is shared and
    // outlives the screen, so the entry has to be taken out here.
    if (downloadObserver_) TemplateDownloads::shared().removeObserver(downloadObserver_);
}

// shared_from_this needs a shared_ptr that already owns the screen, so this cannot be used in the
// constructor or the destructor; the wiring that depends on it sits in viewDidLoad.
std::weak_ptr<TemplatesViewController> TemplatesViewController::weakSelf() {
    return std::static_pointer_cast<TemplatesViewController>(shared_from_this());
}

// ---- Layout

void TemplatesViewController::loadView() {
    using foundation::Rect;
    using foundation::Size;
    auto size = ui::Window::defaultScreenSize();
    double top = foundation::Device::current().safeAreaInsets.top;
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    buildBar(root, top);

    double tableTop = top + kBarHeight;
    tblView = std::make_shared<ui::TableView>(Rect{});
    tblView->registerCellClass<HomeTableViewCell>("cell");
    tblView->setBackgroundColor(graphics::Color::whiteColor());
    fillBelow(*root, tblView, tableTop);

    lblNoInternetConnection = std::make_shared<ui::Label>();
    // The rule captures tableTop by value because it is evaluated for later sizes too, after
    // loadView has returned. The notice takes the first 24 points of the table's area.
    lblNoInternetConnection->setFrameRule([tableTop](Size s) { return Rect{0, tableTop, s.width, 24}; });
    lblNoInternetConnection->setText("No Internet Connection");
    lblNoInternetConnection->setFont(graphics::Font("CircularStd-Book", 13));
    lblNoInternetConnection->setTextAlignment(graphics::TextAlignment::Center);
    lblNoInternetConnection->setTextColor(graphics::Color::whiteColor());
    lblNoInternetConnection->setBackgroundColor(graphics::Color::rgba(0.85, 0.2, 0.2));
    lblNoInternetConnection->setHidden(true);
    root->addSubview(lblNoInternetConnection);

    viewProgres = std::make_shared<ui::View>();
    viewProgres->setBackgroundColor(graphics::Color::whiteColor());
    viewProgres->setAccessibilityValue("TemplatesBusy");
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Large);
    // Half of the 40-point side is taken off the centre: in a 390 by 700 area the spinner starts
    // at 175, 330.
    spinner->setFrameRule([](Size s) { return Rect{s.width / 2 - 20, s.height / 2 - 20, 40, 40}; });
    spinner->startAnimating();
    viewProgres->addSubview(spinner);
    viewProgres->setHidden(true);
    fillBelow(*root, viewProgres, tableTop);
    // Built after the other content, since later subviews are drawn over earlier ones and the
    // search has to cover the table and the busy view.
    buildSearch(root);
    setView(root);
}

void TemplatesViewController::buildBar(const std::shared_ptr<ui::View>& root, double top) {
    using foundation::Rect;
    using foundation::Size;
    btnBack = addPageBackButton(*root, top, "TemplatesBack");

    lblTitle = addPageTitle(*root, top);

    btnSearch = std::make_shared<ui::Button>();
    // Keeps 15 points from the right edge and centres the 40-point button in the 44-point bar.
    // With a width of 390 and a top of 20 its origin is 335, 22.
    btnSearch->setFrameRule([top](Size s) {
        return Rect{s.width - 15 - kSearchSide, top + (kBarHeight - kSearchSide) / 2, kSearchSide, kSearchSide};
    });
    // Half of kSearchSide, which makes the button a circle; change the two together.
    btnSearch->setCornerRadius(20);
    btnSearch->setBackgroundColor(graphics::Color::white(0.94));
    btnSearch->setTitle("\u2315");
    btnSearch->setTitleColor(graphics::Color::black());
    btnSearch->setAccessibilityValue("TemplatesSearch");
    root->addSubview(btnSearch);
}

void TemplatesViewController::viewDidLoad() {
    auto weak = weakSelf();
    auto self = weak.lock();
    sys::Application::shared().setStatusBarHidden(false, true);
    checkReachbility();
    tblView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tblView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    // The back button belongs to the pushed screen; the tab has no stack to leave.
    btnBack->setHidden(!navigationController() || navigationController()->viewControllers().size() < 2);
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->backAction();
    });
    // Must come before getData, which hides the busy view again at once when the templates are
    // already loaded.
    viewProgres->setHidden(false);
    setUpSearch();
    // The returned id is kept for the destructor. A notification without a template is ignored, as
    // there is no ring to redraw.
    downloadObserver_ = TemplateDownloads::shared().addObserver([weak](const std::shared_ptr<Template>& t) {
        if (auto s = weak.lock(); s && t) s->refreshRing(*t);
    });
    getData();
}

void TemplatesViewController::viewWillAppear(bool) {
    lblTitle->setText("Template");
    auto& application = sys::Application::shared();
    if (photos::Authorization::status() == photos::AuthorizationStatus::Authorized)
        application.setStatusBarStyle(sys::StatusBarStyle::DarkContent, true);
    application.setStatusBarHidden(false, true);
    // Decided again at each appearance, because the stack can differ from what viewDidLoad saw. A
    // screen alone in its stack has nothing to go back to; pushed onto another, the count is at
    // least 2 and the button shows.
    if (btnBack) btnBack->setHidden(!navigationController() || navigationController()->viewControllers().size() < 2);
    tblView->reloadData();
}

void TemplatesViewController::backAction() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

// ---- Catalogue

void TemplatesViewController::makeCatalogue() {
    // getData, getTemplate and createTemplateArray all come through here, so they work in any
    // order and share one catalogue core with one set of events.
    if (catalogue_) return;
    std::weak_ptr<TemplatesViewController> weak =
        std::static_pointer_cast<TemplatesViewController>(shared_from_this());
    TemplateCatalogue::Events events;
    events.catalogueBuilt = [weak] {
        if (auto s = weak.lock()) s->catalogueShown();
    };
    // A failure takes the same way as a success: the spinner must not stay up, and the table shows
    // whatever templates are held, for instance those from the cache.
    events.catalogueFailed = [weak] {
        if (auto s = weak.lock()) s->catalogueShown();
    };
    catalogue_ = TemplateCatalogue::create(TemplateCatalogue::designTab(), std::move(events));
}

void TemplatesViewController::catalogueShown() {
    // The outlets are checked because the public catalogue methods can be called before loadView
    // has made them.
    if (viewProgres) viewProgres->setHidden(true);
    if (tblView) tblView->reloadData();
}

// Templates already in the shared list are used as they are, with neither cache nor request.
// Otherwise the cache is built first, so that earlier content can show while getTemplate asks for
// the current one.
void TemplatesViewController::getData() {
    makeCatalogue();
    if (!TemplateCatalogue::arrTemplate().empty()) {
        if (viewProgres) viewProgres->setHidden(true);
        return;
    }
    catalogue_->buildFromCache();
    getTemplate();
}

// Unlike getData, this asks even when templates are already held, so it also serves as a refresh.
void TemplatesViewController::getTemplate() {
    makeCatalogue();
    catalogue_->getTemplate();
}

bool TemplatesViewController::createTemplateArray(const std::string& text) {
    makeCatalogue();
    return catalogue_->createTemplateArray(text);
}

// ---- Network state

void TemplatesViewController::checkReachbility() { network.start(lblNoInternetConnection); }

}  // namespace velta
