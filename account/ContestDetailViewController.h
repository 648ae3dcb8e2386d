#pragma once
// The weekly challenge's rules ("Settings", "ContestDetailViewController"):
// a picture header and one text. In the text the account mention opens
// the product's Instagram account ("Instagram not installed." without the
// app) and the challenge caption is copied to the pasteboard ("Copied.").
// The system never opens the text's links itself.

#include <memory>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class ContestDetailViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::TextViewDelegate {
public:
    const char* className() const override { return "ContestDetailViewController"; }

    std::shared_ptr<ui::TableView> tableview;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnBack;
    std::string strTitle;

    // "#velta Edited with " and the account mention.
    static std::string caption();
    // The rules, with their links ("tag2://" on the mention, "tag1://" on
    // the caption) and bold headings.
    static graphics::AttributedString contestText();

    void backClick();
    bool shouldInteractWithURL(ui::TextView&, const std::string& url, graphics::TextRange) override;

    int numberOfRows(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};

}  // namespace velta
