#pragma once
// An editor's text panels: the text menu strip (`viewKeyboardMenu`), the
// tool panel under it (`viewKeyboard`: fonts, alignment and spacing,
// colours with the shared slider and the feather switch, favourites), the
// toolbar that rides on the keyboard, and the cells, counts and taps of
// their strips. What a text layer does with them is EditorTextLayers'.
//
//   menu rows   0 keyboard, 1 font, 2 alignment, 3 text colour, 4 shadow,
//               5 outline, 6 background, 7 favourites; rows 1 to 7 open
//               the tool panel with the views of their row.
//   sliders     every text slider acts only while the finger moves on it.
//   favourites  a favourite's delete button names the favourite it showed
//               and removes it wherever it now stands (nothing once gone);
//               the strip reloads 0.3 s later.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/EditorLayers.h"
#include "kit/TextFavourites.h"
#include "model/EditFeatures.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ValueTrackingSlider.h"

namespace velta {

class EditorTextPanel {
public:
    virtual ~EditorTextPanel() = default;

    EditFeatures::List arrayKeyboardMenu;
    int selectedIndexKeyboardMenu = -1;
    std::vector<graphics::Color> arrayColors;  // the palette with the clear colour first
    size_t selectedIndexTextColor = 0, selectedIndexTextShadow = 1, selectedIndexTextOutline = 1,
           selectedIndexBackground = 1;
    std::vector<std::string> arrayFontCategory, arrayFontName;  // categories end with "STORE"
    size_t selectedIndexFontCategory = 0;
    ui::IndexPath indexPathSelectedFont{0, 0};  // item: the font's row, section: its category
    TextFavourites::List arrayFavourite;
    ui::ViewPtr viewKeyboardMenu, viewKeyboard, viewKeyboardFont, viewKeyboardColor, viewKeyboardShadow,
        viewKeyboardFavourite, viewKeyboardSlider;
    std::shared_ptr<ui::CollectionView> collectionVwKeyboardMenu, collectionViewFontCategory, collectionVwfont,
        collectionVwShadowOutlineBgColor, collectionVwFavourite;
    std::shared_ptr<ui::ValueTrackingSlider> slideShadowOutlineBg, slideTextSpacing, slideLineSpacing,
        sliderTextOpacity, sliderFontSize;
    ui::ButtonPtr btnFeather, btnTextLeft, btnTextCenter, btnTextRight, btnDoneKeyboardMenu, btnDoneTextOption;
    ui::LabelPtr lblNoFavouriteText, lblTextSpaching, lblTextAlignment;
    std::shared_ptr<ui::Toolbar> toolBar;  // rides on the keyboard (not on a tablet)
    ui::BarButtonItemPtr barButtonFontSize, barButtonFavourite;

    void buildTextPanels();
    void viewTextSetup();
    // The packs and the chosen pack's fonts, read afresh (packs installed
    // from the store appear); the chosen pack is found again by name.
    void reloadFontLists();
    void selectKeyboardMenuRow(int row);
    void doneTextOptionClick();
    void sliderShadowOutlineBgValueChanged(double value, ui::TouchPhase phase);
    void textAlignLeft() { setTextAlignment(0); }
    void textAlignCenter() { setTextAlignment(1); }
    void textAlignRight() { setTextAlignment(2); }
    void setTextAlignment(int64_t alignment);
    void featherClicked();
    void selectTextColor(size_t row);
    void selectFontCategory(size_t row);
    void selectFont(size_t row);
    void removeFavourite(int64_t index, const TextFavouritePtr& shown);

    // The text strips inside the editor's collection answers; nothing
    // (false) for another strip.
    std::optional<int> textStripCount(const ui::CollectionView& view) const;
    std::shared_ptr<ui::CollectionViewCell> textStripCell(ui::CollectionView& view, ui::IndexPath path);
    bool textStripSelect(const ui::CollectionView& view, size_t row);
    std::optional<foundation::Size> textStripItemSize(ui::CollectionView& view, ui::IndexPath path) const;

    // ---- The text layers' actions the panels send
    virtual void doneKeyboardMenuClick() = 0;
    virtual void selectFavourite(size_t row) = 0;
    virtual void doneTextEdititngClick() = 0;
    virtual void increseFontSizeClick() = 0;
    virtual void decreseFontSizeClick() = 0;
    virtual void pasterTextEdititngClick() = 0;
    virtual void showFavouriteText() = 0;

protected:
    virtual EditorLayers& layers() = 0;
    void tintAlignmentButtons();
    ui::ViewPtr accessoryBar();

private:
    void buildMenuPanel();
    void buildFontView(foundation::Rect content);
    void buildAlignmentView(foundation::Rect content);
    void buildColourViews(double width);
    void buildFavouriteView(foundation::Rect content);
    void buildToolBar(double width);
    void wireSliders();
    void showToolViews(int row);
    ui::ButtonPtr panelDone(const ui::ViewPtr& panel, void (EditorTextPanel::*action)());
};

}  // namespace velta
