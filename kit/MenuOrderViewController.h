#pragma once
// "Manage Order": the user orders one editor's tools and hides the ones
// they do not want. The screen shows the editor's stored tool list in two
// sections, "Active" (shown in the editor's strip, in this order) and
// "Hidden", with every row's editing control and reorder handle always on.
// "Hide" on an Active row, or a drag into Hidden, puts the tool at the top
// of Hidden; the insert control on a Hidden row appends it to Active, and a
// drag into Active keeps the drop position. Save stores Active then Hidden
// under the editor's key and leaves; Back leaves storing nothing. The lists
// are read again each time the screen is shown.
//
// Menu types: 0 photo editor, 1 video editor, 2 free collage, 3 video
// collage (EditFeatures). A list that cannot be read is kept aside by
// EditFeatures before the screen shows what could be read; a Save that
// cannot be stored says so and stays.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/EditFeatures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace velta {

class MenuOrderViewController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static constexpr const char* kStoryboard = "Comman";
    static constexpr const char* kIdentifier = "MenuOrderViewController";
    static constexpr const char* kTitle = "Manage Order";
    static constexpr const char* kSaveFailedText = "The tool order could not be saved.";
    static constexpr double kHeaderHeight = 44, kFooterHeight = 18, kNavHeight = 56;
    enum Section : int { Active = 0, Hidden = 1 };

    const char* className() const override { return "MenuOrderViewController"; }

    // Pushes the editor for `menu`, animated, on the app's main stack (the
    // home screen's), or on `from`'s stack when there is no main stack.
    static void openForMenu(uint64_t menu, ui::ViewController& from);
    // A title as a row shows it: each word's first letter upper case, the
    // rest lower case ("QuickText" -> "Quicktext").
    static std::string rowTitle(std::string_view title);

    uint64_t menu = 0;
    void setMenu(uint64_t type) { menu = type; }
    EditFeatures::List arrayShowing, arrayHidden;

    // Outlets.
    std::shared_ptr<ui::TableView> tblSetting;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnBack, btnSave;
    std::shared_ptr<ui::View> viewNav;

    // Actions.
    void saveClicked();
    void backClick();
    // Reads the stored list into the two sections and reloads the table.
    void loadMenu();

    // Table.
    int numberOfSections(ui::TableView&) override { return 2; }
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, ui::IndexPath path) override;
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return true; }
    bool canMoveRow(ui::TableView&, ui::IndexPath) override { return true; }
    void moveRow(ui::TableView& table, ui::IndexPath from, ui::IndexPath to) override;
    std::optional<double> heightForHeader(ui::TableView&, int) override { return kHeaderHeight; }
    std::optional<double> heightForFooter(ui::TableView&, int) override { return kFooterHeight; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& table, int section) override;
    std::optional<ui::TableViewCellEditingStyle> editingStyleForRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<std::string> titleForDeleteConfirmation(ui::TableView&, ui::IndexPath) override { return "Hide"; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    EditFeatures::List* listFor(int section);
    void leave();
};

}  // namespace velta
