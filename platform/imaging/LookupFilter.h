#pragma once
// Colour lookup through a 512 x 512 table picture (second input) with an
// intensity.
//
// The table holds 8 x 8 tiles of 64 x 64 pixels. Tile q (0..63, column
// q mod 8, row q div 8) holds blue level q; inside a tile red grows to the
// right and green downwards. For a straight input colour (r, g, b, a):
//   blue = 63 b, q1 = floor(blue), q2 = ceil(blue), f = blue - q1;
//   in tile q the colour is sampled bilinearly at pixel
//     (64 (q mod 8) + 63 r, 64 (q div 8) + 63 g)   (pixel centres at integers);
//   looked-up = mix(colour in q1, colour in q2, f);
//   rgb' = mix(rgb, looked-up, intensity), alpha kept.
// intensity in 0..1, default 1; neutral 0. A table of another size is
// refused with a log line and leaves pictures unchanged.
//
// A still picture sent again (the same picture with the same pixels, no
// kernels pending on it) with the same table and intensity, while the
// latest output is still this filter's own and untouched, gets that output
// again without a new pass: a chain re-run for a later stage's setting
// does not redo the lookup. To tell, the filter keeps a copy of a picture
// from its second pass over it on.

#include <cstdint>
#include <vector>

#include "platform/imaging/Filter.h"

namespace imaging {

class LookupFilter : public Filter {
public:
    explicit LookupFilter(double intensity = 1) : Filter(2) { setIntensity(intensity); }
    void setIntensity(double value);
    double intensity() const { return intensity_; }

    // The table as straight colours, 64 x 64 x 64 entries of (r, g, b, 0)
    // indexed [blue][green][red]; empty when the picture is not 512 x 512.
    static std::vector<float> tableFromPicture(const graphics::Image& table);
    // The lookup of one row of straight RGBA floats in place.
    static void lookupRow(const float* table, float intensity, float* rgba, int count);
    // The table's entries as words (r | g << 8 | b << 16) when every entry
    // is an 8-bit level (level / 255 exactly, as an opaque table picture
    // gives), else empty.
    static std::vector<uint32_t> levelsFromTable(const std::vector<float>& table);
    // lookupRow with the same results, faster where `levels` (from
    // levelsFromTable, or null) is given.
    static void lookupRow(const float* table, const uint32_t* levels, float intensity, float* rgba, int count);

protected:
    bool stretchesInput(int) const override { return false; }
    bool readsInputRows() const override { return true; }
    graphics::ImagePtr render(const std::vector<graphics::ImagePtr>& inputs, const graphics::ImagePtr& reuse) override;

private:
    // Whether the latest output can be answered again for `input`.
    bool keptOutputFits(const graphics::Image& input, const graphics::ImagePtr& reuse) const;
    void keepInput(const graphics::Image& input);

    double intensity_ = 1;
    // The input and intensity of the latest pass (the input's pixels as a copy).
    std::weak_ptr<graphics::Image> lastInput_;
    graphics::ImagePtr keptInput_;
    double keptIntensity_ = -1;
    graphics::ImagePtr tableSource_;
    std::vector<float> table_;
    std::vector<uint32_t> levels_;
    bool refused_ = false;
};

}  // namespace imaging
