#pragma once
// Shared pieces of the text layer tests: a shown window with a canvas, and
// a delegate that records what a layer tells it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/FeaturedLabel.h"
#include "tests/platform/ui/ControlTestSupport.h"

namespace kittest {

// Records every message by name; optionally starts editing on a tap, as
// the editors do.
class RecordingDelegate : public velta::FeaturedLabelDelegate {
public:
    std::vector<std::string> calls;
    bool editsOnTap = false;
    std::function<void(velta::FeaturedLabel&)> onFavourite;

    bool saw(const std::string& name) const { return std::find(calls.begin(), calls.end(), name) != calls.end(); }
    std::string last() const { return calls.empty() ? std::string() : calls.back(); }
    // The last of the two messages of a pair that was sent.
    std::string lastOf(const std::string& a, const std::string& b) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (*it == a || *it == b) return *it;
        return {};
    }

    void featuredLabelTapped(velta::FeaturedLabel& l) override {
        calls.push_back("featuredLabelTapped");
        if (editsOnTap) l.textView()->becomeFirstResponder();
    }
    void featuredLabelWillDelete(velta::FeaturedLabel&) override { calls.push_back("featuredLabelWillDelete"); }
    void featuredLabelDuplicating(velta::FeaturedLabel&) override { calls.push_back("featuredLabelDuplicating"); }
    void featuredLabelFavourite(velta::FeaturedLabel& l) override {
        calls.push_back("featuredLabelFavourite");
        if (onFavourite) onFavourite(l);
    }
    void featuredLabelFontChanged(velta::FeaturedLabel&) override { calls.push_back("featuredLabelFontChanged"); }
    void featuredLabelDidBeginEditing(velta::FeaturedLabel&) override {
        calls.push_back("featuredLabelDidBeginEditing");
    }
    void featuredLabelDidEndEditing(velta::FeaturedLabel&) override { calls.push_back("featuredLabelDidEndEditing"); }
    void stickerStartMovement(velta::FeaturedLabel&) override { calls.push_back("stickerStartMovement"); }
    void stickerEndMovement(velta::FeaturedLabel&) override { calls.push_back("stickerEndMovement"); }
    void stickerAlignedVertically(velta::FeaturedLabel&) override { calls.push_back("stickerAlignedVertically"); }
    void stickerNotAlignedVertically(velta::FeaturedLabel&) override {
        calls.push_back("stickerNotAlignedVertically");
    }
    void stickerAlignedHorizontally(velta::FeaturedLabel&) override { calls.push_back("stickerAlignedHorizontally"); }
    void stickerNotAlignedHorizontally(velta::FeaturedLabel&) override {
        calls.push_back("stickerNotAlignedHorizontally");
    }
    void stickerWillShowOption(velta::FeaturedLabel&) override { calls.push_back("stickerWillShowOption"); }
    void stickerWillHideOption(velta::FeaturedLabel&) override { calls.push_back("stickerWillHideOption"); }
};

// A white canvas filling a shown screen, and a recording delegate.
class CanvasTest : public controltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        canvas = std::make_shared<ui::View>(root()->bounds());
        canvas->setBackgroundColor(graphics::Color::whiteColor());
        add(canvas);
        delegate = std::make_shared<RecordingDelegate>();
    }
    void TearDown() override {
        canvas.reset();
        delegate.reset();
        ScreenTest::TearDown();
    }

    // A new layer on the canvas, centred at `center`, with the delegate.
    velta::FeaturedLabelPtr place(const std::string& text, foundation::Point center) {
        auto label = velta::FeaturedLabel::initWithFrame({50, 50, 100, 84});
        label->setDelegate(delegate);
        label->setText(text);
        label->setCenter(center);
        canvas->addSubview(label);
        ui->settle();
        return label;
    }
    // A point of the layer (its bounds coordinates) in the window.
    foundation::Point inWindow(const velta::FeaturedLabel& label, foundation::Point p) const {
        return label.convertPointTo(p, nullptr);
    }

    std::shared_ptr<ui::View> canvas;
    std::shared_ptr<RecordingDelegate> delegate;
};

}  // namespace kittest
