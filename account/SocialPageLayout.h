#pragma once
// The sizes of the social page, for a page W points wide holding n link
// tiles, with the divisor k (3.8 on a phone, 5 on a tablet):
//
//   link row      W x ((W - 40 - (n - 1) x 15) / k + 40)
//   contest row   W x ((W - 40 - (n - 1) x 15) / k)
//   link tile     w x (w + 40), w = (inner width - left - right inset
//                                    - (n - 1) x line spacing) / k
//   header        W x 80;  footer W x 16 on a tablet, W x 8 on a phone
//
// The inner row of tiles scrolls sideways with insets 20 left and right,
// line spacing 15 and no interitem spacing.

#include "platform/foundation/Geometry.h"

namespace velta::SocialPageLayout {

inline constexpr double kRowInset = 20, kLineSpacing = 15, kTileCaption = 40;

double divisor(bool tablet);
foundation::Size linkRowSize(double pageWidth, int tiles, bool tablet);
foundation::Size contestRowSize(double pageWidth, int tiles, bool tablet);
foundation::Size tileSize(double rowWidth, double leftInset, double rightInset, double lineSpacing, int tiles,
                          bool tablet);
foundation::Size headerSize(double pageWidth);
foundation::Size footerSize(double pageWidth, bool tablet);

}  // namespace velta::SocialPageLayout
