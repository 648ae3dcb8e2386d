/*
 * Turns font files into faces that Pango can draw, and PostScript names into those faces. A
 * registration passes through reading, the structure check and FreeType's naming before fontconfig
 * gets the file; it then empties the name index and raises a generation number. The next lookup
 * rebuilds the index from fontconfig's font sets, and each thread compares the generation with its
 * own to refresh its Pango font map. One mutex guards the index and the registration records, so
 * methods ending in Locked need it held by their caller.
 */
#include "platform/graphics/FontRegistry.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__, while Clang answers through __has_feature. That test sits in
// its own nested #if because a preprocessor without __has_feature could not parse the call.
#define VELTA_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTA_LEAK_CHECKER 1
#endif
#endif
#ifdef VELTA_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/FontFileCheck.h"
#include "platform/graphics/FontSubstitutes.h"

namespace graphics {

namespace fs = std::filesystem;

namespace {

// 256 shifted left by 20 is 268,435,456 bytes; a file of exactly that size still passes.
constexpr uintmax_t kMaxFontFileBytes = uintmax_t(256) << 20;
constexpr long kMaxFacesPerFile = 256;
constexpr double kMinPointSize = 0.1, kMaxPointSize = 4096;

// Gives false for a missing, empty, oversized or unopenable file. The size is tested first, so an
// oversized file is turned away before its bytes are loaded.
bool readFile(const fs::path& file, std::string& out) {
    std::error_code ec;
    uintmax_t size = fs::file_size(file, ec);
    if (ec || size == 0 || size > kMaxFontFileBytes) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

std::string postScriptNameOf(FT_Face face) {
    if (const char* ps = FT_Get_Postscript_Name(face)) return ps;
    // Faces without one get the name fontconfig would make up: family-style, no spaces.
    std::string name = face->family_name ? face->family_name : "Unnamed";
    // Family "Open Sans" with style "Bold" becomes "Open Sans-Bold" here and "OpenSans-Bold" once
    // the spaces are gone.
    if (face->style_name) name += std::string("-") + face->style_name;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

// The PostScript names of every face in font data; nothing when it holds no font.
std::vector<std::string> faceNames(const std::string& data) {
    std::vector<std::string> names;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return names;
    auto bytes = reinterpret_cast<const FT_Byte*>(data.data());
    FT_Face face = nullptr;
    // FreeType reads straight from these bytes without copying them, so data has to outlive each
    // face opened on it. Face 0 is opened first because it also tells how many faces the file
    // holds.
    if (FT_New_Memory_Face(library, bytes, static_cast<FT_Long>(data.size()), 0, &face) == 0) {
        // At least one face is assumed, and a collection claiming 300 faces is read only up to
        // index 255.
        long count = std::clamp<long>(face->num_faces, 1, kMaxFacesPerFile);
        names.push_back(postScriptNameOf(face));
        FT_Done_Face(face);
        for (long i = 1; i < count; ++i) {
            // A face that does not open is skipped, so the list can be shorter than the count.
            if (FT_New_Memory_Face(library, bytes, static_cast<FT_Long>(data.size()), i, &face) != 0) continue;
            names.push_back(postScriptNameOf(face));
            FT_Done_Face(face);
        }
    }
    FT_Done_FreeType(library);
    return names;
}

std::string patternString(FcPattern* p, const char* object) {
    FcChar8* value = nullptr;
    // Index 0 asks for the first value only. A missing property gives an empty string, which
    // callers test for; the returned string is a copy, since the value belongs to the pattern.
    if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

FontFace faceOf(FcPattern* p) {
    FontFace face;
    face.postScriptName = patternString(p, FC_POSTSCRIPT_NAME);
    face.family = patternString(p, FC_FAMILY);
    face.style = patternString(p, FC_STYLE);
    face.file = patternString(p, FC_FILE);
    // When the pattern has no index, face.index keeps the value FontFace starts with.
    FcPatternGetInteger(p, FC_INDEX, 0, &face.index);
    return face;
}

// Pango picks faces by family, weight, slant and width, which two faces (a
// registered copy and an installed font, or faces of one collection) can
// share. A description names its exact face with an extra family entry
// "<marker><PostScript name>"; the substitute hook below turns that entry
// into a PostScript-name requirement, which fontconfig ranks right after the
// family.
constexpr std::string_view kFaceMarker = "velta-face:";

void pinMarkedFace(FcPattern* pattern, gpointer) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        std::string_view family(reinterpret_cast<const char*>(value));
        if (family.substr(0, kFaceMarker.size()) != kFaceMarker) continue;
        // The name is copied before the removal below, because family only views a string the
        // pattern owns.
        std::string postScriptName(family.substr(kFaceMarker.size()));
        FcPatternRemove(pattern, FC_FAMILY, i);
        // Any PostScript name already there is dropped, so the marked one is the only one
        // fontconfig compares.
        FcPatternDel(pattern, FC_POSTSCRIPT_NAME);
        FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(postScriptName.c_str()));
        // Removing an entry shifts the later ones down, so the loop must not go on with the same
        // index; only the first marker counts.
        return;
    }
}

// While one lives, what this thread allocates is left out of leak reports.
struct LeakCheckPause {
#ifdef VELTA_LEAK_CHECKER
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
#endif
};

double clampedPointSize(double size) {
    // NaN and infinities take the default font's size, as clamping NaN would give NaN back. Finite
    // sizes are clamped: 0 becomes 0.1 and 5000 becomes 4096.
    if (!std::isfinite(size)) return Font().pointSize();
    return std::clamp(size, kMinPointSize, kMaxPointSize);
}

}  // namespace

FontRegistry& FontRegistry::shared() {
    static FontRegistry* registry = new FontRegistry();  // lives for the process
    return *registry;
}

FontRegistry::FontRegistry() {
    {
        // Loading fontconfig's configuration drops a few parsed pieces
        // unreferenced: the library's own leak, not ours. The leak checker
        // is told to overlook just what this load allocates.
        [[maybe_unused]] LeakCheckPause pause;
        FcInit();
    }
    // Registered fonts live in the current configuration: keep fontconfig from
    // swapping it for a rescanned one that would not hold them.
    FcConfigSetRescanInterval(FcConfigGetCurrent(), 0);
}

FontRegistration FontRegistry::registerFile(const fs::path& file) {
    FontRegistration result;
    std::string data;
    if (!readFile(file, data)) {
        result.status = FontRegistration::Status::Unreadable;
        result.error = "Cannot read font file " + file.string();
        return result;
    }
    // The font libraries read only what passed the structure check.
    if (std::string fault = fontFileFault(data); !fault.empty()) {
        foundation::logf("Font file %s refused: %s", file.c_str(), fault.c_str());
        result.status = FontRegistration::Status::NotAFont;
        result.error = "The font file " + file.string() + " is damaged: " + fault;
        return result;
    }
    result.postScriptNames = faceNames(data);
    if (result.postScriptNames.empty()) {
        result.status = FontRegistration::Status::NotAFont;
        result.error = "No font in file " + file.string();
        return result;
    }
    std::error_code ec;
    // The canonical path makes a symlink or a relative path to a registered file compare equal to
    // the stored one.
    fs::path canonical = fs::canonical(file, ec);
    if (ec) canonical = fs::absolute(file);

    // Reading and parsing happen before the lock, so they do not hold up lookups. The duplicate
    // test and the insertions share one lock, so two threads registering the same font cannot both
    // pass the test.
    std::lock_guard lock(mutex_);
    bool nameTaken = std::any_of(result.postScriptNames.begin(), result.postScriptNames.end(),
                                 [&](const std::string& n) { return registeredNames_.count(n) > 0; });
    // One taken name is enough to refuse the whole file, even when its other faces are new.
    if (registeredFiles_.count(canonical) || nameTaken) {
        result.status = FontRegistration::Status::AlreadyRegistered;
        result.error = "The font \"" + result.postScriptNames.front() + "\" is already registered";
        return result;
    }
    if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(canonical.c_str()))) {
        result.status = FontRegistration::Status::Failed;
        result.error = "The font file " + file.string() + " could not be registered";
        return result;
    }
    // Recorded only after fontconfig took the file, so a failed attempt can be repeated.
    registeredFiles_.insert(canonical);
    registeredNames_.insert(result.postScriptNames.begin(), result.postScriptNames.end());
    clearIndexLocked();
    // Raised after the font is in the configuration, so a thread that sees the new number finds
    // the font there when it refreshes its map.
    generation_.fetch_add(1);
    result.status = FontRegistration::Status::Registered;
    return result;
}

// Drops the reference each entry holds on its pattern. Entry pointers handed out earlier dangle
// afterwards, so none may be kept past the lock.
void FontRegistry::clearIndexLocked() {
    for (auto& [name, entry] : index_) FcPatternDestroy(entry.pattern);
    index_.clear();
    indexValid_ = false;
}

void FontRegistry::rebuildIndexLocked() {
    clearIndexLocked();
    FcConfig* config = FcConfigGetCurrent();
    // Registered fonts first, so they win over installed faces of the same name.
    for (FcSetName set : {FcSetApplication, FcSetSystem}) {
        FcFontSet* fonts = FcConfigGetFonts(config, set);
        if (!fonts) continue;
        for (int i = 0; i < fonts->nfont; ++i) {
            FcPattern* p = fonts->fonts[i];
            std::string ps = patternString(p, FC_POSTSCRIPT_NAME);
            // The first face seen under a name keeps it, which is what gives the order of the sets
            // its effect. Faces without a PostScript name cannot be looked up and are left out.
            if (ps.empty() || index_.count(ps)) continue;
            // The index holds its own reference, matched by the destroy in clearIndexLocked.
            FcPatternReference(p);
            index_.emplace(ps, Entry{faceOf(p), p});
        }
    }
    indexValid_ = true;
}

// The result points into index_ and holds only while the mutex does. For "Impact", the index is
// tried first; if it has no such face, the table gives "RobotoCondensed-Bold", which is looked up
// in the index alone, so substitutes do not chain.
const FontRegistry::Entry* FontRegistry::findLocked(std::string_view name) {
    if (!indexValid_) rebuildIndexLocked();
    if (auto it = index_.find(name); it != index_.end()) return &it->second;
    for (const FontSubstitute& s : fontSubstitutes()) {
        if (s.name != name) continue;
        auto it = index_.find(s.postScriptName);
        return it == index_.end() ? nullptr : &it->second;
    }
    return nullptr;
}

const FontRegistry::Entry& FontRegistry::fallbackLocked() {
    // Tried on each call, so a system font registered later takes over from a match cached below.
    if (const Entry* system = findLocked(Font::kSystemFontName)) return *system;
    if (!matchedFallback_.pattern) {
        FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
        FcConfigSubstitute(nullptr, want, FcMatchPattern);
        FcDefaultSubstitute(want);
        FcResult result;
        matchedFallback_.pattern = FcFontMatch(nullptr, want, &result);
        FcPatternDestroy(want);
        // An empty pattern stands in when nothing matches, so callers get a non-null pattern and
        // the match is not run again. Its face has no PostScript name, which createDescription
        // checks for.
        if (!matchedFallback_.pattern) matchedFallback_.pattern = FcPatternCreate();
        matchedFallback_.face = faceOf(matchedFallback_.pattern);
    }
    return matchedFallback_;
}

const FontRegistry::Entry& FontRegistry::resolveLocked(std::string_view name, bool* found) {
    const Entry* entry = findLocked(name);
    if (found) *found = entry != nullptr;
    if (entry) return *entry;
    const Entry& fallback = fallbackLocked();
    // insert reports true only for a name not yet in the set, which limits the log to one line per
    // name.
    if (loggedFallbacks_.insert(std::string(name)).second) {
        foundation::logf("Font \"%.*s\" is not available; using \"%s\" instead", static_cast<int>(name.size()),
                         name.data(), fallback.face.postScriptName.c_str());
    }
    return fallback;
}

std::vector<FontFamily> FontRegistry::families() {
    // The index is keyed by PostScript name, so each family's names come in sorted.
    std::map<std::string, std::vector<std::string>> byFamily;
    {
        std::lock_guard lock(mutex_);
        if (!indexValid_) rebuildIndexLocked();
        for (const auto& [name, entry] : index_) byFamily[entry.face.family].push_back(name);
    }
    std::vector<FontFamily> out;
    for (auto& [family, names] : byFamily) out.push_back({family, std::move(names)});
    return out;
}

bool FontRegistry::contains(std::string_view name) {
    std::lock_guard lock(mutex_);
    return findLocked(name) != nullptr;
}

std::optional<FontFace> FontRegistry::face(std::string_view name) {
    std::lock_guard lock(mutex_);
    const Entry* entry = findLocked(name);
    if (!entry) return std::nullopt;
    // Returned by value, so the caller's face survives a later clearing of the index.
    return entry->face;
}

FontFace FontRegistry::fallbackFace() {
    std::lock_guard lock(mutex_);
    return fallbackLocked().face;
}

FontFace FontRegistry::resolve(std::string_view name, bool* found) {
    std::lock_guard lock(mutex_);
    return resolveLocked(name, found).face;
}

// The caller owns the description and releases it with pango_font_description_free.
PangoFontDescription* FontRegistry::createDescription(std::string_view name, double pointSize, bool* found) {
    PangoFontDescription* description;
    {
        std::lock_guard lock(mutex_);
        const Entry& entry = resolveLocked(name, found);
        description = pango_fc_font_description_from_pattern(entry.pattern, FALSE);
        if (!entry.face.postScriptName.empty()) {
            // Pango splits the family at commas, so family "Roboto" with face "Roboto-Bold" gives
            // the entries "Roboto" and "velta-face:Roboto-Bold"; pinMarkedFace takes out the
            // second.
            std::string families = entry.face.family + "," + std::string(kFaceMarker) + entry.face.postScriptName;
            pango_font_description_set_family(description, families.c_str());
        }
    }
    // Pango counts sizes in 1/1024 units, so 12 becomes 12288. An absolute size is not scaled by
    // the font map's resolution.
    pango_font_description_set_absolute_size(description, clampedPointSize(pointSize) * PANGO_SCALE);
    return description;
}

PangoFontMap* FontRegistry::pangoFontMap() {
    // Pango keeps one default font map per thread; each learns of new
    // registrations the next time its thread lays out text.
    thread_local PangoFontMap* syncedMap = nullptr;
    thread_local uint64_t syncedGeneration = 0;
    PangoFontMap* map = pango_cairo_font_map_get_default();
    // Loaded before the refresh: a registration arriving in between leaves the older number
    // stored, and the next call refreshes again.
    uint64_t generation = generation_.load();
    if (map != syncedMap && PANGO_IS_FC_FONT_MAP(map))
        pango_fc_font_map_set_default_substitute(PANGO_FC_FONT_MAP(map), pinMarkedFace, nullptr, nullptr);
    // The synced generation starts at 0 and the registry's at 1, so a thread's first call always
    // refreshes.
    if (map != syncedMap || generation != syncedGeneration) {
        if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
        syncedMap = map;
        syncedGeneration = generation;
    }
    return map;
}

PangoContext* FontRegistry::createPangoContext() {
    PangoContext* context = pango_font_map_create_context(pangoFontMap());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    // Pango has made its own copy of the options, so this one can go.
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    return context;
}

}  // namespace graphics
