#pragma once
// The saved form of one text layer of a canvas: its style (TextStyle, with
// the text under "Text" and the line spacing, which archives written before
// it read as 0) and its place on the canvas.

#include <cstdint>
#include <string>

#include "model/TextStyle.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Geometry.h"

namespace velta {

class Text : public foundation::Archivable, public TextStyle {
public:
    static constexpr const char* kClassName = "Text";

    foundation::Rect TextFrame;
    foundation::Rect TextBound;
    foundation::Point TextCenter;
    foundation::AffineTransform TextTransform{0, 0, 0, 0, 0, 0};
    uint64_t tag = 0;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

}  // namespace velta
