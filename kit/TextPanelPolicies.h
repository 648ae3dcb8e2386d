#pragma once
// The text panel as the three editors that share it set it up: the video
// collage, the slideshow and the grid split. One row of data per editor
// gives the fields where they part; every other field of the policy keeps
// its default, so the panel behaves the same wherever no row decides.
//
//                       collage   slideshow        grid split
//   before a new text   closes    nothing          closes every open panel
//   tapping a text      closes    nothing          closes every open panel
//   new text's centre   canvas    visible centre   canvas
//   typing              lifted    stays            lifted to the top centre
//   title bar in menu   stays     hides            stays
//   favourite's width   free      free             its saved width
//   texts listed        yes       yes (the slide)  no: only on the canvas

#include "kit/EditorLayerPolicy.h"

namespace velta {

enum class TextPanelScreen { VideoCollage, Slideshow, GridSplit };

EditorLayerPolicy textPanelPolicy(TextPanelScreen screen);

}  // namespace velta
