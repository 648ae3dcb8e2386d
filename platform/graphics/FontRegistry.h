#pragma once
// The process's fonts: registration of font files, exact lookups by PostScript
// name, and the substitutes for names the app cannot ship.
//
// Registration adds a file to the fontconfig configuration Pango draws with,
// so text drawn afterwards on any thread can use its faces. Lookups are exact:
// a name is present only when a face carries exactly that PostScript name, or
// when it is a substitute name whose stand-in face is installed; fontconfig's
// nearest-match never makes an absent font look present. Real faces win over
// substitutes, so a shipped or downloaded font replaces its stand-in.
//
// Safe to call from any thread.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/FontFace.h"

typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _FcPattern FcPattern;

namespace graphics {

struct FontRegistration {
    enum class Status { Registered, Unreadable, NotAFont, AlreadyRegistered, Failed };
    Status status = Status::Failed;
    // The PostScript names of every face in the file, also when the file was
    // already registered (the faces are usable then all the same).
    std::vector<std::string> postScriptNames;
    std::string error;  // a readable description; empty when registered
    bool ok() const { return status == Status::Registered; }
};

// A family and the PostScript names of its faces.
struct FontFamily {
    std::string name;
    std::vector<std::string> fontNames;
    bool operator==(const FontFamily&) const = default;
};

class FontRegistry {
public:
    static FontRegistry& shared();

    // Registers every face of a font file (TrueType, OpenType, collections,
    // and resource-fork dfont files where FreeType reads them) for this process.
    // A file whose faces are already registered fails with AlreadyRegistered.
    // A file that fails the structure check of FontFileCheck.h never reaches
    // FreeType or fontconfig: it fails with NotAFont, and a log line names it.
    FontRegistration registerFile(const std::filesystem::path& file);

    // Exact presence by PostScript name (substitute names included).
    bool contains(std::string_view name);
    // The face a name resolves to, exactly; nothing when the name is unknown.
    std::optional<FontFace> face(std::string_view name);
    // Every family of the real faces (registered and installed), sorted by
    // name, each with its faces' PostScript names sorted.
    std::vector<FontFamily> families();
    // The face unknown names fall back to (the system font's face).
    FontFace fallbackFace();
    // The face a name is drawn with: its own, or the fallback face (logged
    // once per unknown name). `found` tells which happened.
    FontFace resolve(std::string_view name, bool* found = nullptr);

    // A Pango description for the name at a size; the fallback face when the
    // name is unknown (logged once per name). `found` tells which happened.
    PangoFontDescription* createDescription(std::string_view name, double pointSize, bool* found = nullptr);

    // The calling thread's Pango font map, brought up to date with registrations.
    PangoFontMap* pangoFontMap();
    // A new Pango context on that map, set up the way all text is laid out:
    // unhinted metrics and unrounded glyph positions, so sizes do not depend
    // on the scale a text is drawn at. Release it with g_object_unref.
    PangoContext* createPangoContext();

private:
    FontRegistry();
    struct Entry {
        FontFace face;
        FcPattern* pattern = nullptr;  // referenced
    };
    const Entry* findLocked(std::string_view name);
    const Entry& fallbackLocked();
    const Entry& resolveLocked(std::string_view name, bool* found);
    void rebuildIndexLocked();
    void clearIndexLocked();

    std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> index_;  // PostScript name -> face
    bool indexValid_ = false;
    Entry matchedFallback_;  // used only when the system font's face is missing
    std::set<std::string> registeredNames_;
    std::set<std::filesystem::path> registeredFiles_;
    std::set<std::string, std::less<>> loggedFallbacks_;
    std::atomic<uint64_t> generation_{1};
};

}  // namespace graphics
