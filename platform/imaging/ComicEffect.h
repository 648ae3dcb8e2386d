#pragma once
// "CIComicEffect" (no settings): flat colours with ink lines. With P the
// picture blurred (sigma 1.5 pixels) and m the Sobel magnitude of P's luma,
//   ink = smoothstep(0.15, 0.35, m),
//   rgb' = floor(P.rgb * 6 + 0.5) / 6 * (1 - ink), alpha kept.

#include "platform/imaging/PictureEffect.h"

namespace imaging {

class ComicEffect : public PictureEffect {
public:
    graphics::ImagePtr apply(const graphics::Image& input) const override;
};

}  // namespace imaging
