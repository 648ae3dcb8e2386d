#pragma once
// What the two settings screens answer alike, from the rows each lists:
// the switches' actions, the feedback mail, the device name, the web site,
// and their table's sections, row counts and choices (a chosen row is
// deselected, does what it does, and is reloaded after a choice).

#include <memory>
#include <string>

#include "app/SettingsRow.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace velta {

class SettingsScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Outlets.
    std::shared_ptr<ui::TableView> tblSetting;

    // Actions.
    void autoSaveChanged(ui::Button& sender);
    void reminderChanged(ui::Button& sender);
    void vibrateChanged(ui::Button& sender);
    bool sharingWithEmail(graphics::ImagePtr image, const std::string& subject, const std::string& message,
                          const std::string& receiver);
    std::string platform() const;
    void openWebSite();

    // Table.
    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView&, ui::IndexPath path) override;

protected:
    // The screen's rows by section.
    virtual const SettingsSections& screenSections() const = 0;
    // The message the share row sends with the app's link.
    virtual std::string shareText() const = 0;
};

}  // namespace velta
