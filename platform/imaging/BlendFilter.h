#pragma once
// Two-input blend: the first input is the backdrop b, the second the
// source s (stretched to the backdrop's size). With straight colours
// Cb, Cs and alphas ab, as, every mode but dissolve composites
//   premultiplied out = as (1 - ab) Cs + ab (1 - as) Cb + as ab B(Cb, Cs),
//   alpha out = as + ab (1 - as),
// so over opaque pictures out = mix(Cb, B(Cb, Cs), as). Per channel:
//   Darken min(Cb, Cs); Multiply Cb Cs; ColorBurn 1 - min(1, (1 - Cb) / Cs)
//   (1 when Cb = 1, 0 when Cs = 0); Lighten max; Screen Cb + Cs - Cb Cs;
//   ColorDodge min(1, Cb / (1 - Cs)) (0 when Cb = 0, 1 when Cs = 1);
//   Overlay = HardLight(Cs, Cb); SoftLight Cs <= 0.5: Cb - (1 - 2 Cs) Cb (1 - Cb),
//   else Cb + (2 Cs - 1)(D(Cb) - Cb), D(x) = x <= 0.25 ? ((16 x - 12) x + 4) x : sqrt(x);
//   HardLight Cs <= 0.5: Multiply(Cb, 2 Cs), else Screen(Cb, 2 Cs - 1);
//   Difference |Cb - Cs|; Exclusion Cb + Cs - 2 Cb Cs.
// Hue, Saturation and Luminosity use Lum(C) = 0.3 r + 0.59 g + 0.11 b and
// Sat(C) = max - min: Hue = SetLum(SetSat(Cs, Sat(Cb)), Lum(Cb));
// Saturation = SetLum(SetSat(Cb, Sat(Cs)), Lum(Cb)); Luminosity =
// SetLum(Cb, Lum(Cs)); SetLum shifts to the luma and clips into 0..1
// keeping the luma.
// Dissolve mixes the premultiplied pixels: out = mix(b, s, mix), mix in
// 0..1, default 0.5.

#include "platform/imaging/Filter.h"

namespace imaging {

enum class BlendMode {
    Dissolve, Darken, Multiply, ColorBurn, Lighten, Screen, ColorDodge, Overlay,
    SoftLight, HardLight, Difference, Exclusion, Hue, Saturation, Luminosity,
};

class BlendFilter : public Filter {
public:
    explicit BlendFilter(BlendMode mode, double mix = 0.5);
    BlendMode mode() const { return mode_; }
    void setMode(BlendMode mode) { mode_ = mode; }
    void setMix(double value);
    double mix() const { return mix_; }

    // One pixel, straight RGBA in 0..1 (the kernel, for tests and callers).
    static void blendPixel(BlendMode mode, float mix, const float* backdrop, const float* source, float* out);

protected:
    bool readsInputRows() const override { return true; }
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    BlendMode mode_;
    double mix_ = 0.5;
};

}  // namespace imaging
