#pragma once
// Picture filters chosen by name with a map of settings:
//   "CIColorControls"      inputSaturation 1, inputBrightness 0, inputContrast 1
//   "CIComicEffect"        (none)
//   "CICrystallize"        inputRadius 20, inputCenter (150, 150)
//   "CIHexagonalPixellate" inputScale 8, inputCenter (150, 150)
//   "CIPixellate"          inputScale 8, inputCenter (150, 150)
//   "CILineOverlay"        inputNRNoiseLevel 0.07, inputNRSharpness 0.71,
//                          inputEdgeIntensity 1, inputThreshold 0.1, inputContrast 50
//   "CIBumpDistortion"     inputCenter (150, 150), inputRadius 300, inputScale 0.5
//   "CIBoxBlur"            inputRadius 10
//   "CIGaussianBlur"       inputRadius 10
//   "CIBlendWithMask"      inputMaskImage, inputBackgroundImage (optional)
//   "CIColorCube"          inputCubeDimension 2, inputCubeData (d^3 RGBA floats)
// and "inputImage" for all. Points given as "inputCenter" have their
// origin at the bottom left of the picture (y up), as the callers' face
// positions do. The formulas are those of the typed effects
// (ColorControlsEffect, ComicEffect, CrystallizeEffect, PixellateEffect,
// LineOverlayEffect, BumpDistortionEffect, BlurEffect, BlendWithMaskEffect,
// ColorCubeFilter). A colour cube whose data does not match its dimension
// gives no result and a log line.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"

namespace imaging {

using FilterValue = std::variant<double, foundation::Point, graphics::ImagePtr, std::vector<float>>;

class NamedFilter {
public:
    // nullptr for a name this platform does not have.
    static std::unique_ptr<NamedFilter> filterWithName(const std::string& name);

    const std::string& name() const { return name_; }
    std::vector<std::string> inputKeys() const;
    // A key the filter does not have, or a value of the wrong kind, is
    // logged and ignored.
    void setValue(const std::string& key, FilterValue value);
    std::optional<FilterValue> value(const std::string& key) const;
    void setDefaults();

    // The filtered "inputImage", or nullptr (no input, refused settings).
    graphics::ImagePtr outputImage() const;

private:
    explicit NamedFilter(std::string name) : name_(std::move(name)) {}
    double number(const std::string& key) const;
    foundation::Point centre(const graphics::Image& input) const;
    graphics::ImagePtr picture(const std::string& key) const;
    std::string name_;
    std::map<std::string, FilterValue> values_;
};

}  // namespace imaging
