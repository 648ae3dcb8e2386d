#include "kit/PickedColors.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

namespace velta {

namespace {

using foundation::ArchiveColor;
using foundation::ArchiveValue;

// What is stored under a key: nothing, a readable value, or data that
// cannot be read.
struct Stored {
    bool present = false;
    std::optional<ArchiveValue> value;
};

Stored stored(const char* key) {
    Stored s;
    auto object = foundation::UserDefaults::standard().objectForKey(key);
    if (!object) return s;
    s.present = true;
    if (const auto* data = object->data())
        s.value = foundation::KeyedUnarchiver::unarchivedValue(
            std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    return s;
}

std::optional<graphics::Color> toColor(const ArchiveValue& value) {
    const auto* c = value.get<ArchiveColor>();
    if (!c) return std::nullopt;
    return graphics::Color::rgba(c->red, c->green, c->blue, c->alpha);
}

ArchiveValue toArchive(const graphics::Color& c) { return ArchiveColor{c.r, c.g, c.b, c.a}; }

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
        if (!color) return std::nullopt;
        colors.push_back(*color);
    }
    return colors;
}

// Moves unreadable data under `key` to a free "<key>.unreadable" name.
void keepAside(const char* key) {
    auto& defaults = foundation::UserDefaults::standard();
    auto object = defaults.objectForKey(key);
    if (!object) return;
    std::string aside = std::string(key) + ".unreadable";
    for (int n = 2; defaults.hasObjectForKey(aside); ++n) aside = std::string(key) + ".unreadable." + std::to_string(n);
    foundation::logLine(std::string("The stored ") + key + " cannot be read; keeping it as " + aside);
    defaults.setObject(aside, *object);
    defaults.removeObjectForKey(key);
}

bool write(const char* key, const ArchiveValue& value) {
    std::string error;
    auto bytes = foundation::KeyedArchiver::archivedData(value, &error);
    if (!bytes) {
        foundation::logLine(std::string("Cannot archive ") + key + ": " + error);
        return false;
    }
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setData(key, foundation::PropertyList::Bytes(bytes->begin(), bytes->end()));
    return defaults.synchronize();
}

}  // namespace

std::optional<graphics::Color> PickedColors::colorPicked() { return readColor(stored(kColorPicked)); }

bool PickedColors::setColorPicked(const graphics::Color& color) {
    auto s = stored(kColorPicked);
    if (s.present && !readColor(s)) keepAside(kColorPicked);
    return write(kColorPicked, toArchive(color));
}

std::vector<graphics::Color> PickedColors::recentColors() {
    auto colors = readList(stored(kRecentPickedColor)).value_or(std::vector<graphics::Color>{});
    if (colors.size() > kRecentCount) colors.erase(colors.begin(), colors.end() - kRecentCount);
    return colors;
}

bool PickedColors::addColorToRecent(const graphics::Color& color) {
    auto s = stored(kRecentPickedColor);
    auto list = readList(s);
    if (s.present && !list) keepAside(kRecentPickedColor);
    std::vector<graphics::Color> colors = list.value_or(std::vector<graphics::Color>{});
    while (colors.size() >= kRecentCount) colors.erase(colors.begin());
    colors.push_back(color);
    ArchiveValue::Array items;
    for (const auto& c : colors) items.push_back(toArchive(c));
    return write(kRecentPickedColor, ArchiveValue(std::move(items)));
}

}  // namespace velta
