/*
 * Works out the sizes of the page's rows and tiles from widths and tile count alone, with the
 * three item sizes sharing tileWidth so that they agree.
 */
#include "account/SocialPageLayout.h"

namespace velta::SocialPageLayout {

namespace {

double tileWidth(double width, double insets, double spacing, int tiles, bool tablet) {
    // Five tiles on a 390 point phone get (390 - 40 - 60) / 3.8 = 76.3 each and need 481.6 in all,
    // so the row scrolls. On a tablet the divisor is 5, and five tiles fill the width exactly.
    return (width - insets - (tiles - 1) * spacing) / divisor(tablet);
}

}  // namespace

double divisor(bool tablet) { return tablet ? 5 : 3.8; }

foundation::Size linkRowSize(double pageWidth, int tiles, bool tablet) {
    return {pageWidth, tileWidth(pageWidth, 2 * kRowInset, kLineSpacing, tiles, tablet) + kTileCaption};
}

foundation::Size contestRowSize(double pageWidth, int tiles, bool tablet) {
    return {pageWidth, tileWidth(pageWidth, 2 * kRowInset, kLineSpacing, tiles, tablet)};
}

foundation::Size tileSize(double rowWidth, double leftInset, double rightInset, double lineSpacing, int tiles,
                          bool tablet) {
    const double w = tileWidth(rowWidth, leftInset + rightInset, lineSpacing, tiles, tablet);
    return {w, w + kTileCaption};
}

foundation::Size headerSize(double pageWidth) { return {pageWidth, 80}; }
foundation::Size footerSize(double pageWidth, bool tablet) { return {pageWidth, tablet ? 16.0 : 8.0}; }

}  // namespace velta::SocialPageLayout
