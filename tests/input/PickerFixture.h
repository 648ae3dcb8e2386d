#pragma once
// A media picker on a window of the virtual clock over a real temporary
// photo library (Pictures and Videos folders of real JPEG pictures and
// H.264 movies), with a delegate that records every answer.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "input/TavorinMediaPickerController.h"
#include "input/TavorinMediaPickerDelegate.h"
#include "platform/graphics/Color.h"
#include "platform/ui/TestDriver.h"
#include "tests/support/AppTest.h"

namespace pickertest {

namespace fs = std::filesystem;

// Every answer the picker gave, in order.
class RecordingDelegate : public velta::TavorinMediaPickerDelegate {
public:
    std::vector<velta::PickedMedia> single;                 // single-pick answers
    std::vector<std::vector<velta::PickedMedia>> lists;     // Done answers
    std::vector<std::shared_ptr<velta::Draft>> drafts;      // resumed drafts
    std::weak_ptr<ui::ViewController> resumedBy;            // the controller of the last one
    int cancels = 0, limits = 0;
    bool answersSingle = true;

    void imageSelectionDidFinishWithImage(const velta::PickedMedia& media, const Picker&) override {
        single.push_back(media);
    }
    bool respondsToImageSelectionDidFinishWithImage() const override { return answersSingle; }
    void imageSelectionDidFinishWithImages(const std::vector<velta::PickedMedia>& images, const Picker&) override {
        lists.push_back(images);
    }
    void imageSelectionDidCancelByController(const Picker&) override { ++cancels; }
    void imageSelectionLimitExceedbyController(const Picker&) override { ++limits; }
    void editingResumeForDraft(const std::shared_ptr<velta::Draft>& draft,
                               const std::shared_ptr<ui::ViewController>& controller) override {
        drafts.push_back(draft);
        resumedBy = controller;
    }
    size_t answerCount() const { return single.size() + lists.size(); }
};

class PickerTest : public testsupport::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    fs::path pictures() const { return tempDir_ / "Pictures"; }
    fs::path videos() const { return tempDir_ / "Videos"; }
    // A picture of one colour, its file dated `unixSeconds` (newest first in
    // the grid).
    fs::path writeJpeg(const fs::path& path, double unixSeconds, int w = 40, int h = 30);
    // A movie of `frames` frames at 30 a second.
    fs::path writeMovie(const fs::path& path, double unixSeconds, int w = 64, int h = 48, int frames = 15);

    // Makes the picker through the storyboard's initial controller, lets
    // `configure` set it up, and shows it.
    std::shared_ptr<velta::TavorinMediaPickerController> showPicker(
        const std::function<void(velta::TavorinMediaPickerController&)>& configure = {});
    // The grid cell showing `file`, made visible.
    ui::ViewPtr cellFor(const fs::path& file);
    void tapFile(const fs::path& file);
    // Pumps the loop (background answers come back) until `done` holds.
    bool waitUntil(const std::function<bool()>& done, double seconds = 60);
    // Lets the virtual clock run `seconds` while background work answers.
    void pass(double seconds);
    std::vector<std::string> gridLabels();

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
    std::shared_ptr<velta::TavorinMediaPickerController> picker_;
};

}  // namespace pickertest
