#pragma once
// How drawn colour (source S) combines with what is already there
// (destination D). Formulas on straight colours of opaque pixels; with
// partial alpha the separable and non-separable modes follow the usual
// premultiplied compositing rule
//   R = S (1 - Da) + D (1 - Sa) + Sa Da B(S, D),  Ra = Sa + Da (1 - Sa).
// Every mode is bounded: pixels outside the drawn shape stay as they were.

namespace graphics {

enum class BlendMode {
    Normal,          // R = S + D (1 - Sa)
    Multiply,        // B = S D
    Screen,          // B = S + D - S D
    Overlay,         // hardLight with S and D swapped
    Darken,          // B = min(S, D)
    Lighten,         // B = max(S, D)
    ColorDodge,      // B = D == 0 ? 0 : min(1, D / (1 - S))
    ColorBurn,       // B = D == 1 ? 1 : 1 - min(1, (1 - D) / S)
    SoftLight,       // the PDF soft-light formula
    HardLight,       // B = S <= .5 ? multiply(D, 2S) : screen(D, 2S - 1)
    Difference,      // B = |S - D|
    Exclusion,       // B = S + D - 2 S D
    Hue,             // hue of S, saturation and luminosity of D
    Saturation,      // saturation of S, hue and luminosity of D
    Color,           // hue and saturation of S, luminosity of D
    Luminosity,      // luminosity of S, hue and saturation of D
    Clear,           // R = 0
    Copy,            // R = S
    SourceIn,        // R = S Da
    SourceOut,       // R = S (1 - Da)
    SourceAtop,      // R = S Da + D (1 - Sa)
    DestinationOver, // R = S (1 - Da) + D
    DestinationIn,   // R = D Sa
    DestinationOut,  // R = D (1 - Sa)
    DestinationAtop, // R = S (1 - Da) + D Sa
    XOR,             // R = S (1 - Da) + D (1 - Sa)
    PlusDarker,      // R = max(0, 1 - ((1 - D) + (1 - S)));
                     //   premultiplied: Ra = min(1, Sa + Da),
                     //   R = max(0, Ra - ((Da - D) + (Sa - S)))
    PlusLighter,     // R = min(1, S + D)
};

}  // namespace graphics
