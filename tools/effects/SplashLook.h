#pragma once
// What tells the colour splash and the eraser apart; everything else of the
// two screens is BrushSplashViewController.

namespace velta {

struct SplashLook {
    const char* identifier;   // the nib name the screen is made from
    bool loadsGreyCopy;       // the drawing view holds the black-and-white copy
                              // (over the colour picture), else the picture itself
    bool checkerboardBehind;  // transparency shows a checkerboard ("TransperantPixcel")

    static constexpr SplashLook colourSplash() { return {"ColorSplashCreatorViewController", true, false}; }
    static constexpr SplashLook eraser() { return {"ImageEraserViewController", false, true}; }
};

}  // namespace velta
