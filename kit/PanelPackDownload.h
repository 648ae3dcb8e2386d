#pragma once
// A listed pack installed from inside an editor panel or the sticker picker,
// the progress ring of the panel's overlay following it.
//
// Both calls go through the store's one installer. The outcome is logged
// ("<Kind> Downloaded : <name>" or "Error: <name> was not installed"); the
// panel decides what the user sees next.

#include <functional>
#include <memory>

#include "kit/PackInstaller.h"

namespace velta {

class StickerClass;

// True with a connection; without one shows "Internet connection is
// unavailable." and gives false, before anything is shown or requested.
bool panelDownloadConnected();

// Starts installing `pack`. `percent` gets the progress (0 to 100) and
// `finished` the outcome, both on the main queue: callers hold themselves
// weakly in them, since an install outlives the panel. An install of the same
// pack running already is logged and left alone.
PackInstallStart startPanelPackInstall(const std::shared_ptr<StickerClass>& pack,
                                       std::function<void(float percent)> percent,
                                       std::function<void(bool installed)> finished);

}  // namespace velta
