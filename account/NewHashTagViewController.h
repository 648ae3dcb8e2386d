#pragma once
// The hashtag group editor ("Comman", "NewHashTagViewController"):
// "Create" for a new group, "Edit" with `dict` set. One row holds the
// title field and the tags text; the footer counts the hashtags. Save
// stores the cleaned title and tags at the front of "HashTagArray"
// (replacing every entry equal to `dict`); delete removes every entry
// equal to `dict` after "Are you sure want to delete?". Typing follows
// HashTagGroups::editTags.

#include <memory>
#include <optional>

#include "account/FAQTableViewCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "share/ShareCaption.h"

namespace velta {

class NewHashTagViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::TextFieldDelegate,
                                 public ui::TextViewDelegate {
public:
    static constexpr const char* kNoTitle = "Please Enter Title.";
    static constexpr const char* kNoTags = "Please Enter Tags.";
    static constexpr const char* kDeleteQuestion = "Are you sure want to delete?";
    const char* className() const override { return "NewHashTagViewController"; }

    std::optional<HashTagGroup> dict;
    void setDict(std::optional<HashTagGroup> group) { dict = std::move(group); }

    std::shared_ptr<ui::TableView> tblSetting;
    std::shared_ptr<ui::Label> lblTitle, lblFooter;
    std::shared_ptr<ui::Button> btnDelete, btnSave, btnClose;

    void closeClick();
    void saveClick();
    void deleteClick();
    void deleteGroup();
    // The footer's text for the stored tags, and after a change of the text.
    static std::string footerForStoredTags(const std::string& tags);
    static std::string footerForText(const std::string& text);

    int numberOfRows(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView&, int) override { return lblFooter; }
    std::optional<double> heightForFooter(ui::TableView&, int) override { return 40; }

    bool textFieldShouldReturn(ui::TextField& field) override;
    bool shouldChangeTextInRange(ui::TextView& view, graphics::TextRange range, const std::string& text) override;
    void textViewDidChange(ui::TextView& view) override;

    // The editor's row once shown.
    const std::shared_ptr<FAQTableViewCell>& row() const { return row_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void pop();
    std::shared_ptr<FAQTableViewCell> row_;
};

}  // namespace velta
