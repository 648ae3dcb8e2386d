#pragma once
// Reading a text layer's style into the shared record form and putting a
// stored style back on a layer: one way for drafts and saved text styles.

#include "kit/FeaturedLabel.h"
#include "model/TextStyle.h"

namespace velta {

// The layer's text and whole style, its fixed width and meme flag included.
TextStyle textStyleOf(const FeaturedLabel& label);

// Puts the text and its look on the layer: opacity, font, colours, spacing,
// line spacing, shadow, outline, background, alignment and feather. Colours
// the style lacks keep the layer's own. The fixed width and the meme flag are
// the caller's to set, since not every caller restores them.
void applyTextStyle(FeaturedLabel& label, const TextStyle& style);

}  // namespace velta
