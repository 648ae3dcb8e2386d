#pragma once
// The template category sheet (storyboard "Template",
// "TemplatePresentViewController"): a panel that rises from the bottom over
// the screen that presented it, holding the one-category grid
// (TemplatePresentCointenerViewController), over a black background whose
// alpha follows the panel.
//
// With H the sheet's height and S the key window's top safe-area inset:
// the panel rests at top R = S + 30 and is P = H - R high. It springs in
// (0.5 s) from top H with the background going from alpha 0 to 0.8. A pan
// moves it down with the finger (never above R), the alpha being
// (H - top) * 0.8 / P (0 below the bottom edge); on release it closes when
// top >= P / 2 (0.3 s), else springs back to rest (0.3 s). The close
// control closes in 0.5 s. Closing moves the panel to P + R and alpha 0,
// then removes the sheet without the system's animation. A touch that lands
// on `viewDismiss` itself never begins a pan.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/LayoutConstant.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "templates/catalogue/TemplateCategoryTaking.h"
#include "templates/catalogue/TemplatePresentCointenerViewController.h"

namespace velta {

class TemplatePresentViewController : public ui::ViewController,
                                      public TemplateCategoryTaking,
                                      public ui::GestureRecognizerDelegate {
public:
    static constexpr double kRestGap = 30, kRestAlpha = 0.8, kOpenDuration = 0.5, kPanDuration = 0.3;
    const char* className() const override { return "TemplatePresentViewController"; }

    std::shared_ptr<TemplateCategory> category;
    void setCategory(const std::shared_ptr<TemplateCategory>& c) override { category = c; }

    std::shared_ptr<ui::View> viewBg;       // the panel
    std::shared_ptr<ui::View> viewDismiss;  // touches here never begin a pan
    std::shared_ptr<ui::Button> btnClose;
    std::shared_ptr<ui::LayoutConstant> conViewBgTop, conViewBgHeight;
    double initialConViewBgTop = 0;
    std::shared_ptr<ui::PanGestureRecognizer> pan;
    std::shared_ptr<TemplatePresentCointenerViewController> grid;

    // How the Design tab and the paged catalogue open the sheet: for the
    // first catalogue category with the id, on the main queue's next turn,
    // over the current context of AppDelegate's tab bar controller; false
    // (nothing shown) when the catalogue has no such category.
    static bool presentForCategoryWithId(int64_t categoryId);

    void dismissClicked();
    void handlePan(ui::PanGestureRecognizer& recognizer);
    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;

    // The rules above, for a sheet `height` high and a top inset `safeTop`.
    static double restTop(double safeTop) { return safeTop + kRestGap; }
    static double dragTop(double initialTop, double translation, double safeTop);
    static double backgroundAlpha(double height, double top, double panelHeight);
    static bool closesAt(double top, double panelHeight) { return top >= panelHeight * 0.5; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

private:
    double safeTop() const;
    void moveTo(double duration, double top, double alpha, bool thenDismiss);
};

}  // namespace velta
