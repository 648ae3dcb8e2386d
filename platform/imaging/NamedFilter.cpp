/*
 * Turns a filter name and string-keyed settings into a call on a typed effect. The catalogue
 * decides which names exist, which keys each has and, through the default, the kind of value a key
 * holds. filterWithName copies a catalogue row into values_, and setValue never changes its keys
 * or kinds, so outputImage can read settings without checking them. A new filter needs both a
 * catalogue row and a branch in outputImage.
 */
#include "platform/imaging/NamedFilter.h"

#include "platform/foundation/Log.h"
#include "platform/imaging/BlendWithMaskEffect.h"
#include "platform/imaging/BlurEffect.h"
#include "platform/imaging/BumpDistortionEffect.h"
#include "platform/imaging/ColorControlsEffect.h"
#include "platform/imaging/ColorCubeFilter.h"
#include "platform/imaging/ComicEffect.h"
#include "platform/imaging/CrystallizeEffect.h"
#include "platform/imaging/LineOverlayEffect.h"
#include "platform/imaging/PixellateEffect.h"
#include "platform/imaging/StillFilter.h"

namespace imaging {
namespace {

// Measured from the bottom left like a caller's own inputCenter, so it passes through the same
// flip in centre().
const foundation::Point kDefaultCentre{150, 150};

// Each filter's settings and their defaults ("inputImage" is implied).
const std::map<std::string, std::map<std::string, FilterValue>>& catalogue() {
    // Each default also fixes the kind setValue will accept: 1.0 admits numbers, while the null
    // pictures and the empty vector only mark the kind and hold no data.
    static const std::map<std::string, std::map<std::string, FilterValue>> table = {
        {"CIColorControls", {{"inputSaturation", 1.0}, {"inputBrightness", 0.0}, {"inputContrast", 1.0}}},
        {"CIComicEffect", {}},
        {"CICrystallize", {{"inputRadius", 20.0}, {"inputCenter", kDefaultCentre}}},
        {"CIHexagonalPixellate", {{"inputScale", 8.0}, {"inputCenter", kDefaultCentre}}},
        {"CIPixellate", {{"inputScale", 8.0}, {"inputCenter", kDefaultCentre}}},
        {"CILineOverlay", {{"inputNRNoiseLevel", 0.07}, {"inputNRSharpness", 0.71}, {"inputEdgeIntensity", 1.0},
                           {"inputThreshold", 0.1}, {"inputContrast", 50.0}}},
        {"CIBumpDistortion", {{"inputCenter", kDefaultCentre}, {"inputRadius", 300.0}, {"inputScale", 0.5}}},
        {"CIBoxBlur", {{"inputRadius", 10.0}}},
        {"CIGaussianBlur", {{"inputRadius", 10.0}}},
        {"CIBlendWithMask", {{"inputMaskImage", graphics::ImagePtr()}, {"inputBackgroundImage", graphics::ImagePtr()}}},
        {"CIColorCube", {{"inputCubeDimension", 2.0}, {"inputCubeData", std::vector<float>()}}},
    };
    return table;
}

}  // namespace

std::unique_ptr<NamedFilter> NamedFilter::filterWithName(const std::string& name) {
    if (!catalogue().count(name)) return nullptr;
    std::unique_ptr<NamedFilter> f(new NamedFilter(name));
    f->setDefaults();
    return f;
}

// Replaces the whole map, so the input picture is dropped too and has to be set again. The lookup
// cannot throw because filterWithName has already checked the name.
void NamedFilter::setDefaults() {
    values_ = catalogue().at(name_);
    values_["inputImage"] = graphics::ImagePtr();
}

// Keys come out in alphabetical order, the order of std::map: inputCenter, inputImage, inputScale
// for CIPixellate.
std::vector<std::string> NamedFilter::inputKeys() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : values_) keys.push_back(k);
    return keys;
}

void NamedFilter::setValue(const std::string& key, FilterValue value) {
    auto it = values_.find(key);
    // Comparing the variant's index keeps the stored kind unchanged, which the std::get calls in
    // the readers below rely on. A null picture is still a picture, so it is accepted and clears
    // the setting.
    if (it == values_.end() || it->second.index() != value.index()) {
        foundation::logf("%s: ignored value for \"%s\"", name_.c_str(), key.c_str());
        return;
    }
    it->second = std::move(value);
}

// An empty optional means the key is unknown; a picture that was never set comes back as a value
// holding a null pointer.
std::optional<FilterValue> NamedFilter::value(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// Throws if the key is absent or not a number, so outputImage must ask only for keys in the
// catalogue row of its own name.
double NamedFilter::number(const std::string& key) const { return std::get<double>(values_.at(key)); }

graphics::ImagePtr NamedFilter::picture(const std::string& key) const {
    return std::get<graphics::ImagePtr>(values_.at(key));
}

// Flips y from bottom-up to top-down. In a picture 400 pixels high, (150, 150) becomes (150, 250);
// in one 100 high it becomes (150, -50), outside the picture.
foundation::Point NamedFilter::centre(const graphics::Image& input) const {
    auto p = std::get<foundation::Point>(values_.at("inputCenter"));
    return {p.x, input.pixelHeight() - p.y};
}

graphics::ImagePtr NamedFilter::outputImage() const {
    auto input = picture("inputImage");
    if (!input) return nullptr;
    const graphics::Image& in = *input;
    if (name_ == "CIColorControls") {
        ColorControlsEffect e;
        e.saturation = number("inputSaturation");
        e.brightness = number("inputBrightness");
        e.contrast = number("inputContrast");
        return e.apply(in);
    }
    if (name_ == "CIComicEffect") return ComicEffect().apply(in);
    if (name_ == "CICrystallize") {
        CrystallizeEffect e;
        e.radius = number("inputRadius");
        e.center = centre(in);
        return e.apply(in);
    }
    if (name_ == "CIHexagonalPixellate" || name_ == "CIPixellate") {
        PixellateEffect e(name_ == "CIPixellate" ? PixellateEffect::Shape::Square : PixellateEffect::Shape::Hexagon);
        e.scale = number("inputScale");
        e.center = centre(in);
        return e.apply(in);
    }
    if (name_ == "CILineOverlay") {
        LineOverlayEffect e;
        e.noiseLevel = number("inputNRNoiseLevel");
        e.sharpness = number("inputNRSharpness");
        e.edgeIntensity = number("inputEdgeIntensity");
        e.threshold = number("inputThreshold");
        e.contrast = number("inputContrast");
        return e.apply(in);
    }
    if (name_ == "CIBumpDistortion") {
        BumpDistortionEffect e;
        e.center = centre(in);
        e.radius = number("inputRadius");
        e.scale = number("inputScale");
        return e.apply(in);
    }
    if (name_ == "CIBoxBlur" || name_ == "CIGaussianBlur") {
        BlurEffect e(name_ == "CIBoxBlur" ? BlurEffect::Kind::Box : BlurEffect::Kind::Gaussian);
        e.radius = number("inputRadius");
        return e.apply(in);
    }
    if (name_ == "CIBlendWithMask") {
        BlendWithMaskEffect e;
        // Either picture may still be null here and is handed on as it is.
        e.mask = picture("inputMaskImage");
        e.background = picture("inputBackgroundImage");
        return e.apply(in);
    }
    if (name_ == "CIColorCube") {
        const auto& data = std::get<std::vector<float>>(values_.at("inputCubeData"));
        auto cube = std::make_shared<ColorCubeFilter>();
        // The dimension is stored as a double and cut to a whole number. Dimension 2 needs 2 * 2 *
        // 2 * 4 = 32 floats, so the empty default is refused until inputCubeData is set.
        if (!cube->setCube(static_cast<int>(number("inputCubeDimension")), data)) return nullptr;
        return filterStill(cube, input);
    }
    // Reached only by a catalogue name that has no branch above.
    return nullptr;
}

}  // namespace imaging
