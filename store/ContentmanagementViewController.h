#pragma once
// Content management (storyboard "Settings", "ContentmanagementViewController",
// "Store Management"): the installed sticker, filter, background and
// overlay packs as the catalogue database lists them, the built-in ones
// marked "(Default)" and kept, the others removable after the bottom sheet
// "Are you sure want to delete?". The sticker section starts with "RECENT"
// (the recently used stickers, removable) and "CUSTOM" (opens the custom
// sticker grid) when those exist.
//
// A row's delete button names its pack when it is tapped: the pack (its
// section and name) is read from the row the tapped cell shows at that
// moment, and the removal finds it again by name, so rows renumbered by an
// earlier removal never delete the wrong pack. Removal itself is
// PackRemoval's.
//
// Sections: 0 a spacer (18 points, no rows), 1 "Sticker", 2 "Filter",
// 3 "Background", 4 "Overlay"; headings are 44 points, 1 for an empty section.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace velta {

class SettingTableViewCell;

class ContentmanagementViewController : public ui::ViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    static constexpr double kRemovalReloadDelay = 0.4;

    const char* className() const override { return "ContentmanagementViewController"; }

    std::shared_ptr<ui::TableView> tblSetting;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnBack;
    std::shared_ptr<ui::View> viewNav;
    std::vector<std::string> arraySticker, arrayFilter, arrayBackground, arrayOverlay;

    void backClick();
    // The delete button of the row `cell` shows now: asks, then removes.
    void deleteComponenet(const SettingTableViewCell& cell);
    // Removes the entry `name` of `section` (what "Delete" does).
    void removeEntry(int section, const std::string& name);
    // Reads the four lists from the catalogue database again.
    void reloadLists();

    // The list of a section (nullptr for section 0 and outside the table).
    std::vector<std::string>* listOfSection(int section);
    bool isDefaultPack(int section, const std::string& name) const;

    // ---- Table
    int numberOfSections(ui::TableView&) override { return 5; }
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    std::optional<double> heightForFooter(ui::TableView&, int) override { return 1.0; }
    void didSelectRow(ui::TableView&, ui::IndexPath path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::weak_ptr<ContentmanagementViewController> weakSelf();
};

}  // namespace velta
