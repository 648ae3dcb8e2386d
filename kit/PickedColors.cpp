/*
 * Keeps the picked colours as archived values in the user defaults, with no copy in memory, so
 * each call reads the store afresh. Reads turn bad data into "nothing"; the two writers check for
 * it first and set it aside before overwriting. Adding a colour is a read, change and write of the
 * whole list.
 */
#include "kit/PickedColors.h"

#include "platform/foundation/ArchivedDefaults.h"

namespace velta {

namespace {

using foundation::ArchiveColor;
using foundation::ArchiveValue;

using Stored = foundation::ArchivedDefault;

Stored stored(const char* key) { return foundation::readArchivedDefault(key); }

std::optional<graphics::Color> toColor(const ArchiveValue& value) {
    const auto* c = value.get<ArchiveColor>();
    if (!c) return std::nullopt;
    return graphics::Color::rgba(c->red, c->green, c->blue, c->alpha);
}

ArchiveValue toArchive(const graphics::Color& c) { return ArchiveColor{c.r, c.g, c.b, c.a}; }

// Gives nothing both for a missing key and for an undecodable one; s.present tells the two apart.
std::optional<graphics::Color> readColor(const Stored& s) {
    return s.value ? toColor(*s.value) : std::nullopt;
}

// The list, or nothing when the stored value is not a list of colours.
std::optional<std::vector<graphics::Color>> readList(const Stored& s) {
    const auto* items = s.value ? s.value->get<ArchiveValue::Array>() : nullptr;
    if (!items) return std::nullopt;
    std::vector<graphics::Color> colors;
    for (const auto& item : *items) {
        auto color = toColor(item);
        // One bad item rejects the whole list, so addColorToRecent() sets the original aside
        // instead of quietly saving it with gaps. An empty stored list is still a valid list.
        if (!color) return std::nullopt;
        colors.push_back(*color);
    }
    return colors;
}

void keepAside(const char* key) {
    foundation::keepUnreadableDefaultAside(key, std::string("The stored ") + key, "not the expected colours");
}

bool write(const char* key, const ArchiveValue& value) { return foundation::storeArchivedDefault(key, value); }

}  // namespace

std::optional<graphics::Color> PickedColors::colorPicked() { return readColor(stored(kColorPicked)); }

bool PickedColors::setColorPicked(const graphics::Color& color) {
    auto s = stored(kColorPicked);
    // Must come before write(), which replaces the stored value.
    if (s.present && !readColor(s)) keepAside(kColorPicked);
    return write(kColorPicked, toArchive(color));
}

std::vector<graphics::Color> PickedColors::recentColors() {
    auto colors = readList(stored(kRecentPickedColor)).value_or(std::vector<graphics::Color>{});
    // Trims the front, where the oldest are: seven stored colours lose the first two. The stored
    // list itself isn't changed.
    if (colors.size() > kRecentCount) colors.erase(colors.begin(), colors.end() - kRecentCount);
    return colors;
}

bool PickedColors::addColorToRecent(const graphics::Color& color) {
    auto s = stored(kRecentPickedColor);
    auto list = readList(s);
    if (s.present && !list) keepAside(kRecentPickedColor);
    std::vector<graphics::Color> colors = list.value_or(std::vector<graphics::Color>{});
    while (colors.size() >= kRecentCount) colors.erase(colors.begin());
    // The loop above leaves four at most, so this append makes five at most, even when the stored
    // list was longer.
    colors.push_back(color);
    ArchiveValue::Array items;
    for (const auto& c : colors) items.push_back(toArchive(c));
    return write(kRecentPickedColor, ArchiveValue(std::move(items)));
}

}  // namespace velta
