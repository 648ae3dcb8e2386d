#pragma once
// Packs found installed on disk, recorded again in a fresh catalogue (one
// made after a damaged catalogue was kept aside). A pack of a kind is a
// folder Documents/<KIND>/<name> with its zip <name>.zip beside it, as the
// store and the built-in packs leave them; other folders (GIPHY, a cut
// short unzip) are not packs. Sticker packs holding a ".gif" are recorded
// as GIF packs; a font pack's fonts are registered and recorded as at
// install.

#include <cstddef>

namespace velta {

class InstalledPacks {
public:
    // Adds the catalogue rows of every pack found on disk that the
    // catalogue does not list; the count of packs recorded, logged.
    static size_t recordPacksOnDisk();
};

}  // namespace velta
