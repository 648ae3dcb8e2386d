#pragma once
// The plainer settings screen: the same settings and actions as the
// settings screen without the profile header, in a grouped table under a
// large "Settings" title. Its pushes and its back button address the main
// navigation stack, also when it was presented in a navigation controller
// of its own.

#include <memory>

#include "app/SettingTableViewCell.h"
#include "app/SettingsRow.h"
#include "app/SettingsScreen.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace velta {

class NewSettingsViewController : public SettingsScreen {
public:
    static constexpr const char* kShareText =
        "I am using VELTA !! A Great Photo & Video Editor. Have a try this !!";

    const char* className() const override { return "NewSettingsViewController"; }

    // The rows, by section (sections 0 and 2 have none).
    static const SettingsSections& sections();
    // Section header and footer heights.
    static double headerHeightFor(int section);
    static double footerHeightFor(int section, int64_t idiom);

    // Outlets.
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnVersionNo;
    std::shared_ptr<ui::Button> btnBack;
    std::shared_ptr<ui::View> viewNav;

    // Actions.
    void closeClick();

    // Table.
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override { return headerHeightFor(section); }
    std::optional<double> heightForFooter(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView&, int section) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    const SettingsSections& screenSections() const override { return sections(); }
    std::string shareText() const override { return kShareText; }

private:
    std::shared_ptr<NewSettingsViewController> self();
};

}  // namespace velta
