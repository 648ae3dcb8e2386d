/*
 * Forwards a settings screen's switch presses, feedback mail and table callbacks to
 * SettingsActions, reading the rows from the subclass's screenSections() and passing itself along
 * where a presenting screen is needed.
 */
#include "app/SettingsScreen.h"

#include "app/SettingsActions.h"

namespace velta {

// The keys in these three handlers must match those of the switch rows, or a press here and one in
// the table would write different settings.
void SettingsScreen::autoSaveChanged(ui::Button& sender) { SettingsActions::toggle(sender, "AutoSave"); }

void SettingsScreen::reminderChanged(ui::Button& sender) { SettingsActions::toggle(sender, "ReminderToUseApp"); }

void SettingsScreen::vibrateChanged(ui::Button& sender) { SettingsActions::toggle(sender, "VibrateEffect"); }

bool SettingsScreen::sharingWithEmail(graphics::ImagePtr image, const std::string& subject, const std::string& message,
                                      const std::string& receiver) {
    return SettingsActions::sharingWithEmail(shared_from_this(), std::move(image), subject, message, receiver);
}

std::string SettingsScreen::platform() const { return SettingsActions::platform(); }

void SettingsScreen::openWebSite() { SettingsActions::openWebSite(); }

int SettingsScreen::numberOfSections(ui::TableView&) { return static_cast<int>(screenSections().size()); }

int SettingsScreen::numberOfRows(ui::TableView&, int section) {
    return SettingsActions::rowCount(screenSections(), section);
}

void SettingsScreen::didSelectRow(ui::TableView& table, ui::IndexPath path) {
    table.deselectRow(path, true);
    const auto* row = SettingsActions::rowAt(screenSections(), path);
    if (!row) return;
    // The choice may be made after the screen is gone; held weakly, the screen isn't kept alive
    // and the reload is then skipped.
    std::weak_ptr<SettingsScreen> weak = std::static_pointer_cast<SettingsScreen>(shared_from_this());
    SettingsActions::perform(*row, shared_from_this(), shareText(), [weak, path] {
        if (auto screen = weak.lock()) screen->tblSetting->reloadRows({path});
    });
}

}  // namespace velta
