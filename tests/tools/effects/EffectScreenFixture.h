#pragma once
// The photo editor's test window (a navigation stack on the virtual clock,
// a fresh container) with helpers for the effect screens: open one alone
// or from the editor, find the share screen at the end, and answer the
// leaving sheet.

#include <memory>
#include <string>

#include "kit/BottomAlertViewController.h"
#include "share/ShareViewController.h"
#include "tests/editors/photo/PhotoEditorFixture.h"

namespace velta::effectstest {

using phototest::gradientPhoto;

class EffectScreenTest : public phototest::PhotoEditorTest {
protected:
    // Made by name, `configure`d, pushed and shown for a second.
    template <class Screen, class Configure>
    std::shared_ptr<Screen> push(const char* storyboard, const char* identifier, Configure configure) {
        auto screen = std::dynamic_pointer_cast<Screen>(ui::ScreenFactory::instantiate(storyboard, identifier));
        EXPECT_TRUE(screen) << identifier;
        if (!screen) return nullptr;
        configure(*screen);
        nav_->pushViewController(screen, true);
        driver_->advance(1);
        return screen;
    }
    std::shared_ptr<ShareViewController> shareOnTop() {
        return std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
    }
    // The leaving sheet on show, if any.
    std::shared_ptr<BottomAlertViewController> leavingSheet() {
        auto sheet = std::dynamic_pointer_cast<BottomAlertViewController>(driver_->topViewController());
        if (sheet && sheet->lblTitle && sheet->lblTitle->text() == "Are you sure you want to end editing?") return sheet;
        return nullptr;
    }
};

}  // namespace velta::effectstest
