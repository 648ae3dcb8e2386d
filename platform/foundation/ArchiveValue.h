#pragma once
// The values a keyed archive holds as objects: nil, numbers, strings, data,
// dates, file or web addresses, arrays, dictionaries with string keys,
// records (Archivable), and the platform objects the app stores plainly
// (colours, fonts, pictures, index paths, media-library items).
//
// Colours, fonts and pictures are plain values here so that this layer
// does not depend on graphics; graphics converts them.

#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Date.h"

namespace foundation {

class Archivable;

using ArchiveBytes = std::vector<uint8_t>;

// An address: `relative` resolved against `base` when there is one.
// File addresses read "file:///path".
struct ArchiveURL {
    std::string relative;
    std::string base;
    bool operator==(const ArchiveURL&) const = default;
};

// RGBA components, each nominally 0..1.
struct ArchiveColor {
    double red = 0, green = 0, blue = 0, alpha = 1;
    bool operator==(const ArchiveColor&) const = default;
};

// A font by PostScript name and point size.
struct ArchiveFont {
    std::string name;
    double pointSize = 0;
    bool operator==(const ArchiveFont&) const = default;
};

// A picture as PNG bytes and its scale (pixels per point).
struct ArchivePicture {
    ArchiveBytes png;
    double scale = 1;
    bool operator==(const ArchivePicture&) const = default;
};

struct ArchiveIndexPath {
    std::vector<int64_t> indexes;
    bool operator==(const ArchiveIndexPath&) const = default;
};

// An item of the music library, known only by its persistent id.
struct ArchiveMediaItem {
    uint64_t persistentID = 0;
    bool operator==(const ArchiveMediaItem&) const = default;
};

// A media time as value / timescale seconds. All zero is the invalid time.
struct ArchiveTime {
    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;
    int64_t epoch = 0;
    bool operator==(const ArchiveTime&) const = default;
};

class ArchiveValue {
public:
    using Array = std::vector<ArchiveValue>;
    using Dictionary = std::map<std::string, ArchiveValue, std::less<>>;
    using Object = std::shared_ptr<Archivable>;
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, ArchiveBytes, Date, ArchiveURL,
                                 Array, Dictionary, Object, ArchiveColor, ArchiveFont, ArchivePicture,
                                 ArchiveIndexPath, ArchiveMediaItem>;

    ArchiveValue() = default;
    ArchiveValue(std::nullptr_t) {}
    ArchiveValue(bool v) : value_(v) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    ArchiveValue(T v) : value_(static_cast<int64_t>(v)) {}
    ArchiveValue(double v) : value_(v) {}
    ArchiveValue(const char* v) {  // a null pointer is nil
        if (v) value_ = std::string(v);
    }
    ArchiveValue(std::string v) : value_(std::move(v)) {}
    ArchiveValue(ArchiveBytes v) : value_(std::move(v)) {}
    ArchiveValue(Date v) : value_(v) {}
    ArchiveValue(ArchiveURL v) : value_(std::move(v)) {}
    ArchiveValue(Array v) : value_(std::move(v)) {}
    ArchiveValue(Dictionary v) : value_(std::move(v)) {}
    template <class T>
        requires std::is_base_of_v<Archivable, T>
    ArchiveValue(std::shared_ptr<T> v) : value_(makeObject(std::move(v))) {}
    ArchiveValue(ArchiveColor v) : value_(v) {}
    ArchiveValue(ArchiveFont v) : value_(std::move(v)) {}
    ArchiveValue(ArchivePicture v) : value_(std::move(v)) {}
    ArchiveValue(ArchiveIndexPath v) : value_(std::move(v)) {}
    ArchiveValue(ArchiveMediaItem v) : value_(v) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    // The value when it holds a T, else nullptr.
    template <class T>
    const T* get() const {
        return std::get_if<T>(&value_);
    }
    template <class T>
    T* get() {
        return std::get_if<T>(&value_);
    }
    // The record when it is one of class T (or derived), else nullptr.
    template <class T>
    std::shared_ptr<T> object() const {
        auto* o = std::get_if<Object>(&value_);
        return o ? std::dynamic_pointer_cast<T>(*o) : nullptr;
    }
    const Storage& storage() const { return value_; }

    // Records compare by identity, everything else by value.
    bool operator==(const ArchiveValue&) const = default;

private:
    static Storage makeObject(Object o) { return o ? Storage(std::in_place_type<Object>, std::move(o)) : Storage(); }

    Storage value_;
};

}  // namespace foundation
