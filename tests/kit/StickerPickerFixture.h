/*
 * Copies the built-in packs into a test container, runs the app's start-up steps and shows an
 * empty home screen on a TestDriver. A test prepares shared state first (the recents list,
 * AppDelegate's store index), then calls open(), which presents a picker in its own navigation
 * controller. From there it finds and taps views by accessibility label, and settle() lets
 * animations and background work finish between steps. What the picker hands over is read from the
 * RecordingDelegate passed to open().
 */
#pragma once
// The sticker picker's test world: the app shell's fresh container with the
// build's real built-in sticker packs installed by the start-up step that
// installs them, a screen the picker is presented from the way editors
// present it, and a delegate that records what the picker delivers.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "kit/NewStickerViewController.h"
#include "kit/StickerGridCell.h"
#include "kit/StickerPickerFiles.h"
#include "model/DBController.h"
#include "model/StickerClass.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "tests/app/ShellTest.h"

namespace velta::pickertest {

namespace fs = std::filesystem;

// The two flags set only what the respondsTo methods answer, so a test can pose as an editor that
// takes many stickers, one, or neither. The callbacks record regardless of the flags, so a call
// the delegate had declined still shows up.
class RecordingDelegate : public StickerViewControllerDelegate {
public:
    explicit RecordingDelegate(bool answersMany = true, bool answersOne = true)
        : answersMany_(answersMany), answersOne_(answersOne) {}
    void stickerViewControllerDidFinishPickingStickersWithArray(
        const std::vector<std::shared_ptr<StickerClass>>& stickers) override {
        // One entry per delivery: three stickers handed over together give batches.size() 1 and
        // batches[0].size() 3.
        batches.push_back(stickers);
    }
    void stickerViewControllerDidFinishPickingSticker(const std::shared_ptr<StickerClass>& sticker) override {
        singles.push_back(sticker);
    }
    void stickerViewControllerDidCancel() override { ++cancels; }
    bool respondsToDidFinishPickingStickersWithArray() const override { return answersMany_; }
    bool respondsToDidFinishPickingSticker() const override { return answersOne_; }

    std::vector<std::vector<std::shared_ptr<StickerClass>>> batches;
    std::vector<std::shared_ptr<StickerClass>> singles;
    int cancels = 0;  // sheets that ended without an answer

private:
    bool answersMany_, answersOne_;
};

class StickerPickerTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        for (const char* name : {"SELFIE FUN", "EMOJI", "POP ART"}) {
            std::error_code ec;
            // With an error_code a failed copy becomes a test failure that names the pack, not an
            // exception. Without copy options an existing target is an error too, so resources_
            // must not hold the pack yet.
            fs::copy_file(fs::path(VELTA_BINARY_DIR) / "resources" / (std::string(name) + ".zip"),
                          resources_ / (std::string(name) + ".zip"), ec);
            // After a fatal failure here GoogleTest skips the test body but still runs TearDown,
            // which copes with driver_ and home_ being null.
            ASSERT_FALSE(ec) << "the build's pack " << name << ": " << ec.message();
        }
        // The zips must already lie in resources_, because the packs are installed in the course
        // of these steps. The database is set up first and the default items are checked last.
        auto app = AppDelegate::shared();
        app->setupSQLiteDatabase();
        app->launchDocumentDirectoryManagement();
        app->appManagement();
        app->chcekForDefaultItems();
        driver_ = std::make_unique<ui::TestDriver>();
        home_ = std::make_shared<ui::ViewController>();
        driver_->show(home_);
    }

    void TearDown() override {
        // The driver showing home_ goes before the screen itself, and both go before the shell
        // they ran in.
        driver_.reset();
        home_.reset();
        ShellTest::TearDown();
    }

    // Opens a new picker over the home screen as the editors do.
    std::shared_ptr<NewStickerViewController> open(std::shared_ptr<RecordingDelegate> delegate,
                                                   bool singleSelection = false, bool gifSupported = false) {
        auto picker = std::dynamic_pointer_cast<NewStickerViewController>(
            ui::ScreenFactory::instantiate("Sticker", "NewStickerViewController"));
        // ASSERT macros cannot be used in a function that returns a value, so failures are
        // recorded here and null is returned; callers check the result themselves.
        EXPECT_TRUE(picker);
        if (home_->presentedViewController()) {
            ADD_FAILURE() << "an earlier picker is still open";
            return nullptr;
        }
        if (!picker) return nullptr;
        // The delegate and both modes are set before presenting, so they are in place when the
        // picker first appears.
        picker->setDeletage(std::move(delegate));
        picker->isSingleSelection = singleSelection;
        picker->isGifSupported = gifSupported;
        auto nav = std::make_shared<ui::NavigationController>(picker);
        nav->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
        nav->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
        home_->present(nav, false);
        settle();
        return picker;
    }

    // Lets animations end and the grid thumbnails arrive.
    void settle(double seconds = 1) {
        // The order matters: the clock moves first, then background work started so far is waited
        // for, and the last 0.1 gives its results time to reach the screen. The default call
        // therefore advances 1.1 in all.
        driver_->advance(seconds);
        foundation::waitForBackgroundIdle();
        driver_->advance(0.1);
    }

    ui::ViewPtr labelled(const std::string& label) const {
        auto found = driver_->findAll([&](const ui::View& v) { return v.accessibilityLabel() == label; });
        // If several views carry the label, the last one findAll() returned is taken; with no
        // match the result is null.
        return found.empty() ? nullptr : found.back();
    }

    void tapLabelled(const std::string& label) {
        auto view = labelled(label);
        ASSERT_TRUE(view) << "nothing on screen is labelled " << label;
        driver_->tap(view);
        settle(0.5);
    }

    static std::vector<std::string> names(const std::vector<std::shared_ptr<StickerClass>>& items) {
        std::vector<std::string> out;
        // A sticker without a name becomes "?", so the result keeps the length and order of
        // `items`.
        for (const auto& item : items) out.push_back(item->strName.value_or("?"));
        return out;
    }

    std::vector<std::string> recentDefaults() {
        std::vector<std::string> out;
        // A missing key gives an empty list, and values that are not strings are skipped.
        if (auto list = defaults().arrayForKey(StickerPickerFiles::kRecentStickersKey))
            for (const auto& v : *list)
                if (v.string()) out.push_back(*v.string());
        return out;
    }

    void setRecentDefaults(const std::vector<std::string>& entries) {
        foundation::PropertyList::Array list;
        for (const auto& e : entries) list.emplace_back(e);
        // Replaces the whole stored list; entries look like "EMOJI|1".
        defaults().setObject(StickerPickerFiles::kRecentStickersKey, std::move(list));
    }

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<ui::ViewController> home_;
};

}  // namespace velta::pickertest
