#include "platform/graphics/FontSubstitutes.h"

#include "platform/graphics/Font.h"

namespace graphics {

namespace {

// Chosen for a likeness of look: geometric sans for the interface, handwriting
// for the marker and chalk faces, a typewriter, a rounded face, condensed
// display faces, and metric-compatible faces for Arial and Courier.
constexpr FontSubstitute kSubstitutes[] = {
    // The system font.
    {Font::kSystemFontName, "Roboto-Regular", "fonts-roboto-unhinted"},
    {Font::kBoldSystemFontName, "Roboto-Bold", "fonts-roboto-unhinted"},
    // Interface fonts.
    {"CircularStd-Book", "LeagueSpartan-Regular", "fonts-league-spartan"},
    {"CircularStd-Bold", "LeagueSpartan-Bold", "fonts-league-spartan"},
    {"CircularStd-Black", "LeagueSpartan-Black", "fonts-league-spartan"},
    {"SFProDisplay-Black", "Roboto-Black", "fonts-roboto-unhinted"},
    {"SFProDisplay-SemiboldItalic", "OpenSans-SemiboldItalic", "fonts-open-sans"},
    // Meme captions.
    {"Impact", "RobotoCondensed-Bold", "fonts-roboto-unhinted"},
    // The built-in font list.
    {"Futura-Medium", "BetecknaGS", "fonts-beteckna"},
    {"LoveloBlack", "BebasNeueBold", "fonts-bebas-neue"},
    {"American Typewriter", "GNUTypewriter", "fonts-gnutypewriter"},
    {"ChalkboardSE-Light", "ComicNeue-Light", "fonts-comic-neue"},
    {"ChalkboardSE-Bold", "ComicNeue-Bold", "fonts-comic-neue"},
    {"Courier", "LiberationMono", "fonts-liberation2"},
    {"Courier-Bold", "LiberationMono-Bold", "fonts-liberation2"},
    {"ArialMT", "LiberationSans", "fonts-liberation2"},
    {"Arial-BoldMT", "LiberationSans-Bold", "fonts-liberation2"},
    {"Arial Hebrew", "LiberationSans", "fonts-liberation2"},
    {"Arial Rounded MT Bold", "Comfortaa-Bold", "fonts-comfortaa"},
    {"HelveticaNeue-Light", "OpenSans-Light", "fonts-open-sans"},
    {"HelveticaNeue-Bold", "OpenSans-Bold", "fonts-open-sans"},
    {"Helvetica-Light", "Roboto-Light", "fonts-roboto-unhinted"},
    {"Helvetica-Bold", "Roboto-Bold", "fonts-roboto-unhinted"},
    {"MarkerFelt-Thin", "breipfont", "fonts-breip"},
};

}  // namespace

std::span<const FontSubstitute> fontSubstitutes() { return kSubstitutes; }

}  // namespace graphics
