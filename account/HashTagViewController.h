#pragma once
// The hashtag groups list ("Comman", "HashTagViewController"): "#Manager",
// one row per stored group (title, tags and a copy button), re-read each
// time the screen is about to show. Copy puts "Edited with @<account>
// #velta " and the group's tags on the pasteboard and closes the list; a
// row opens the group editor, the add button a new group.

#include <memory>

#include "platform/foundation/PropertyList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "share/ShareCaption.h"

namespace velta {

class HashTagViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kCopied = "Text Copied to Clipboard! You can paste while sharing.";
    const char* className() const override { return "HashTagViewController"; }

    std::vector<HashTagGroup> arrayHashTag;
    std::shared_ptr<ui::TableView> tblSetting;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnClose, btnAdd;

    void closeClick();
    void addClick();
    void copyhashTag(int row);

    int numberOfSections(ui::TableView&) override { return 2; }
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath path) override;
    void didSelectRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForFooter(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::View> viewForFooter(ui::TableView&, int) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void openEditor(const std::optional<HashTagGroup>& group);
};

}  // namespace velta
