#pragma once
// A row of segments (titles or pictures) of which one is selected; a tap
// on an enabled segment selects it and sends ValueChanged when the
// selection changed (every tap when momentary, which keeps no selection).

#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"

namespace ui {

class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(std::vector<std::string> titles = {}, foundation::Rect frame = {});
    const char* className() const override { return "SegmentedControl"; }

    int numberOfSegments() const { return int(segments_.size()); }
    void insertSegment(const std::string& title, int index);
    void insertSegment(graphics::ImagePtr image, int index);
    void removeSegment(int index);
    void removeAllSegments();
    std::string titleForSegment(int index) const;
    void setTitle(const std::string& title, int index);
    graphics::ImagePtr imageForSegment(int index) const;
    void setImage(graphics::ImagePtr image, int index);
    bool isEnabledForSegment(int index) const;
    void setEnabledForSegment(bool enabled, int index);

    int selectedSegmentIndex() const { return selected_; }
    // Out-of-range indices select nothing. Sends nothing.
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool on) { momentary_ = on; }

    // The segment under a point (kNoSegment outside) and a segment's frame.
    int segmentAt(foundation::Point point) const;
    foundation::Rect segmentFrame(int index) const;

    graphics::Color tintColor = graphics::Color::rgba(0, 122.0 / 255, 1);
    graphics::Color selectedTitleColor = graphics::Color::whiteColor();
    graphics::Font font = graphics::Font::systemFont(13);

    bool drawsContent() const override { return true; }
    void draw(graphics::Context& context, const foundation::Rect& rect) override;

protected:
    void endTracking(const Touch& touch) override;

private:
    struct Segment {
        std::string title;
        graphics::ImagePtr image;
        bool enabled = true;
    };
    bool valid(int index) const { return index >= 0 && index < numberOfSegments(); }
    void insert(Segment segment, int index);

    std::vector<Segment> segments_;
    int selected_ = kNoSegment;
    bool momentary_ = false;
};

}  // namespace ui
