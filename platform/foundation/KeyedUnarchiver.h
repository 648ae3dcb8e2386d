#pragma once
// Reads a keyed archive written by KeyedArchiver (or by the platform).
//
//   std::string error;
//   auto draft = foundation::KeyedUnarchiver::unarchivedObjectOfClass<Draft>(bytes, &error);
//
//   void Draft::initWithCoder(foundation::KeyedUnarchiver& coder) {
//       draftName = coder.decodeString("draftName").value_or("");
//       arrStickers = coder.decodeArrayOfObjects<Sticker>("arrStickers");
//   }
//
// Bad bytes never crash: not a binary property list, another archiver,
// references to missing objects, an object that contains itself, or
// nesting deeper than kMaxDepth make the whole read fail with a reason.
//
// Inside a record the absent-key rule holds: a key that is missing decodes
// as nil / 0 / NO / zero geometry / the invalid time. A value of another
// kind or class than the call asks for decodes the same way, with a log
// line. Records are created through ArchiveClassRegistry by their stored
// class name; a record of an unknown class decodes as nil, with a log line.
// A record referenced from several places decodes to one shared object.

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

namespace foundation {

class KeyedUnarchiver {
public:
    static constexpr int kMaxDepth = 200;

    // The root value, or nothing with the reason in `error` (also logged).
    static std::optional<ArchiveValue> unarchivedValue(std::string_view bytes, std::string* error = nullptr);
    static std::optional<ArchiveValue> unarchivedValueFromTree(const PropertyList& archive, std::string* error = nullptr);
    static std::optional<ArchiveValue> unarchiveFile(const std::filesystem::path& path, std::string* error = nullptr);

    // The root record when it is a T; nullptr with the reason otherwise.
    template <class T>
    static std::shared_ptr<T> unarchivedObjectOfClass(std::string_view bytes, std::string* error = nullptr) {
        return rootOfClass<T>(unarchivedValue(bytes, error), error);
    }
    template <class T>
    static std::shared_ptr<T> unarchiveObjectOfClassFromFile(const std::filesystem::path& path,
                                                             std::string* error = nullptr) {
        return rootOfClass<T>(unarchiveFile(path, error), error);
    }

    // ---- Inside initWithCoder.
    bool containsValueForKey(std::string_view key) const;
    // The stored class name of the record being decoded.
    const std::string& currentClassName() const { return currentClass_; }

    bool decodeBool(std::string_view key) const;
    int32_t decodeInt32(std::string_view key) const;
    int64_t decodeInt64(std::string_view key) const;
    int64_t decodeInteger(std::string_view key) const { return decodeInt64(key); }
    float decodeFloat(std::string_view key) const;
    double decodeDouble(std::string_view key) const;
    std::optional<ArchiveBytes> decodeBytes(std::string_view key) const;
    ArchiveTime decodeTime(std::string_view key) const;

    // Any object; nil when absent.
    ArchiveValue decodeObject(std::string_view key);
    template <class T>
    std::shared_ptr<T> decodeObjectOfClass(std::string_view key) {
        ArchiveValue v = decodeObject(key);
        if (v.isNull()) return nullptr;
        auto object = v.object<T>();
        if (!object) unexpected(key, "a record of another class");
        return object;
    }
    // The records of an array that are T; other elements are left out
    // (logged). An absent array gives an empty vector.
    template <class T>
    std::vector<std::shared_ptr<T>> decodeArrayOfObjects(std::string_view key) {
        std::vector<std::shared_ptr<T>> out;
        for (const ArchiveValue& item : decodeArray(key).value_or(ArchiveValue::Array{})) {
            if (auto object = item.object<T>()) {
                out.push_back(std::move(object));
            } else if (!item.isNull()) {
                unexpected(key, "an array element of another class");
            }
        }
        return out;
    }

    std::optional<std::string> decodeString(std::string_view key) { return decodeAs<std::string>(key); }
    std::optional<Date> decodeDate(std::string_view key) { return decodeAs<Date>(key); }
    std::optional<ArchiveBytes> decodeData(std::string_view key) { return decodeAs<ArchiveBytes>(key); }
    std::optional<ArchiveURL> decodeURL(std::string_view key) { return decodeAs<ArchiveURL>(key); }
    std::optional<ArchiveValue::Array> decodeArray(std::string_view key) { return decodeAs<ArchiveValue::Array>(key); }
    std::optional<ArchiveValue::Dictionary> decodeDictionary(std::string_view key) {
        return decodeAs<ArchiveValue::Dictionary>(key);
    }
    std::optional<ArchiveColor> decodeColor(std::string_view key) { return decodeAs<ArchiveColor>(key); }
    std::optional<ArchiveFont> decodeFont(std::string_view key) { return decodeAs<ArchiveFont>(key); }
    std::optional<ArchivePicture> decodePicture(std::string_view key) { return decodeAs<ArchivePicture>(key); }
    std::optional<ArchiveIndexPath> decodeIndexPath(std::string_view key) { return decodeAs<ArchiveIndexPath>(key); }
    std::optional<ArchiveMediaItem> decodeMediaItem(std::string_view key) { return decodeAs<ArchiveMediaItem>(key); }

    // Geometry from its text form; zero when absent.
    Rect decodeRect(std::string_view key);
    Point decodePoint(std::string_view key);
    Size decodeSize(std::string_view key);
    AffineTransform decodeTransform(std::string_view key);

private:
    struct Slot {
        enum State : uint8_t { Unseen, Decoding, Done } state = Unseen;
        ArchiveValue value;
    };

    explicit KeyedUnarchiver(const PropertyList::Array& objects);
    KeyedUnarchiver(const KeyedUnarchiver&) = delete;

    template <class T>
    static std::shared_ptr<T> rootOfClass(const std::optional<ArchiveValue>& root, std::string* error) {
        if (!root) return nullptr;
        auto object = root->object<T>();
        if (!object) {
            logLine("Cannot read archive: the root object is not of the expected class");
            if (error) *error = "the root object is not of the expected class";
        }
        return object;
    }

    template <class T>
    std::optional<T> decodeAs(std::string_view key) {
        ArchiveValue v = decodeObject(key);
        if (v.isNull()) return std::nullopt;
        if (const T* value = v.get<T>()) return *value;
        unexpected(key, "a value of another kind");
        return std::nullopt;
    }

    const PropertyList* entry(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    void unexpected(std::string_view key, std::string_view what) const;
    void fail(std::string why);

    ArchiveValue valueForRef(const PropertyList& ref);
    ArchiveValue valueAt(uint64_t uid);
    ArchiveValue decodeEntry(const PropertyList& entry);
    ArchiveValue decodeClassed(const PropertyList::Dictionary& dict);
    std::optional<std::vector<std::string>> classNames(const PropertyList& classRef);
    ArchiveValue decodeBuiltin(std::string_view name, const PropertyList::Dictionary& dict, bool& handled);
    ArchiveValue decodeRecord(const std::vector<std::string>& names, const PropertyList::Dictionary& dict);
    ArchiveValue::Array decodeRefs(const PropertyList* refs);

    const PropertyList::Array& objects_;
    std::vector<Slot> slots_;
    const PropertyList::Dictionary* current_ = nullptr;
    std::string currentClass_;
    int depth_ = 0;
    std::string error_;
};

}  // namespace foundation
