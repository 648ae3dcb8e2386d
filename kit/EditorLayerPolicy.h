#pragma once
// What sets one editor's text, sticker and watermark tools apart from
// another's. Every field is read by the kit's layer tools (EditorLayers and
// the tools built on it); an editor fills the struct once, in its
// constructor, and the tools behave the same wherever a field does not
// decide otherwise.

#include <optional>
#include <string>

#include "platform/graphics/Color.h"

namespace velta {

struct EditorLayerPolicy {
    // Prefix of the editor's log lines ("photo editor").
    std::string logName{};

    // ---- Text
    // Icon of the text menu's "Font" item.
    std::string fontMenuIcon = "Font";
    // Font of a new text when no font is registered; none: the system font.
    std::optional<std::string> fallbackFontName{};
    // A new text goes under the canvas's fixed front views (watermark, guides).
    bool newTextUnderFrontViews = false;
    // Delay before the keyboard opens for the "Keyboard" item or a favourite.
    double keyboardDelay = 0;
    // The menu's Done also removes a text that still shows its placeholder.
    bool placeholderCountsAsBlank = false;
    // The menu's Done also parks the tool panel when it is open.
    bool menuDoneParksToolPanel = false;
    // Meme captions: a tapped caption opens the keyboard instead of the menu,
    // and its duplicate shows no handles.
    bool memeCaptions = false;
    // Height of the text tool panel.
    double textToolPanelHeight = 200;
    // Adding a text first closes every open panel.
    bool closePanelsBeforeNewText = true;
    // Tapping a text first closes every open panel.
    bool closePanelsOnTextTap = true;
    // A new text stands at the centre of what the canvas shows (a scrolled
    // canvas counts its offset); otherwise at the centre of its size.
    bool newTextAtVisibleCentre = false;
    // A text being typed stands upright at the top centre and goes back when
    // typing ends; otherwise it stays where it is.
    bool liftTextForTyping = true;
    // Save and the other title-bar buttons hide while the text menu shows.
    bool textMenuHidesBar = true;
    // A chosen favourite takes its saved fixed width; otherwise its width is free.
    bool favouriteKeepsFinalWidth = true;
    // Texts are listed in `arrayStickers` with the stickers; otherwise they
    // are only on the canvas and the list holds stickers.
    bool listsTexts = true;
    // Tint of the alignment buttons that are not chosen, and of the ring of
    // a watermark row that is not chosen.
    graphics::Color dimmed = graphics::Color::white(1, 0.2);

    // ---- Stickers
    // The picker offers animated stickers and answers a single pick.
    bool animatedStickers = false;
    // Save and Back hide while the picker shows, and come back when it
    // closes without a pick; otherwise opening the picker shows them.
    bool barHiddenWhilePicking = false;
    // The picker is presented by the editor's navigation controller.
    bool pickerFromNavigation = false;
    // The colour strip reloads after opening the colour sheet too.
    bool reloadAfterColourSheet = false;

    // ---- Panels
    // Tag of the Done buttons of the layer panels (0: none).
    int panelDoneTag = 0;

    // ---- Watermark
    // Defaults key of the row chosen by a tap.
    std::string watermarkRowKey = "WatermarkPhotoIndex";
    // Defaults flag set when the panel opens (empty: none).
    std::string watermarkSeenKey{};
    // Height of the canvas button; none: the picture's own size.
    std::optional<double> watermarkHeight{};
    // After the name alert the button shows the new picture in the ink
    // colour, placed again; otherwise unpainted, where it was.
    bool paintEditedWatermark = false;
    // A haptic tick when the set-up chooses row 0.
    bool watermarkSetupTick = false;
};

}  // namespace velta
