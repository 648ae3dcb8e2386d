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
// references to missing objects, an object that contains itself, nesting
// deeper than kMaxDepth, or references that expand past kMaxValues values
// or past kByteAllowance bytes of text and data (beyond four times the
// archive's size) make the whole read fail with a reason.
//
// Inside a record the absent-key rule holds: a key that is missing decodes
// as nil / 0 / NO / zero geometry / the invalid time. A value of another
// kind or class than the call asks for decodes the same way, with a log
// line. Records are created through ArchiveClassRegistry by their stored
// class name; a record of an unknown class decodes as nil, with a log line.
// A record referenced from several places decodes to one shared object.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/foundation/ArchiveClassRegistry.h"
#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/BinaryPlistView.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

namespace foundation {

class KeyedUnarchiver {
public:
    static constexpr int kMaxDepth = 200;
    // Values decoded in one read, each array element, dictionary entry and
    // member counted wherever it is stored; past this the archive is
    // refused (objects shared many times over would otherwise expand
    // without bound).
    static constexpr uint64_t kMaxValues = 1'000'000;
    // Bytes of strings and data decoded in one read (a shared string is
    // copied wherever it is referenced): this much more than four times the
    // archive's own size.
    static constexpr uint64_t kByteAllowance = uint64_t{64} << 20;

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

    std::optional<std::string> decodeString(std::string_view key);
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
    using Object = BinaryPlistView::Object;
    using Ref = BinaryPlistView::Ref;
    static constexpr Ref kNoRef = UINT64_MAX;

    enum class Builtin : uint8_t { None, Array, Dictionary, Date, String, Data, URL, Color, Font, Image, IndexPath, MediaItem };
    struct ClassInfo {
        std::vector<std::string> names;  // the stored class first, then its superclasses
        Builtin builtin = Builtin::None;
        // The registered factories of those names, in the same order (looked
        // up once per class, not per record).
        std::vector<ArchiveClassRegistry::Factory> factories;
    };
    struct Key {
        std::string_view text;
        uint32_t number = 0;  // the same for the same text
    };
    // A member of a dictionary entry being decoded.
    struct Member {
        std::string_view key;
        uint32_t number = 0;
        Ref value = 0;
    };

    KeyedUnarchiver(const BinaryPlistView& plist, const Object& objects);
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
        if (T* value = v.get<T>()) return std::move(*value);
        unexpected(key, "a value of another kind");
        return std::nullopt;
    }

    Ref entry(std::string_view key) const;
    // The string a member refers to, when it is stored as plain bytes.
    std::optional<std::string_view> textAt(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    void unexpected(std::string_view key, std::string_view what) const;
    void fail(std::string why);
    // Counts one decoded value, or `bytes` of decoded text or data; false
    // (and the read failed) past the limits.
    bool countValue();
    bool countBytes(uint64_t bytes);
    Object objectAt(Ref ref);
    Ref member(const Object& dict, std::string_view key);
    std::optional<Key> keyText(Ref key);

    ArchiveValue valueForRef(Ref ref);
    ArchiveValue valueAt(uint64_t uid);
    ArchiveValue decodeEntry(const Object& entry);
    ArchiveValue decodeClassed(const Object& dict);
    const ClassInfo* classInfo(Ref classRef);
    void pushMembers(const Object& dict);
    Ref find(size_t frame, size_t& cursor, std::string_view key) const;
    ArchiveValue decodeBuiltin(Builtin kind, size_t frame);
    ArchiveValue decodeRecord(const ClassInfo& info, size_t frame);
    ArchiveValue::Array decodeRefs(Ref refs);

    const BinaryPlistView& plist_;
    Object objects_;
    // Per UID: 0 unseen, 1 being decoded, else 2 + its index in records_.
    std::vector<uint32_t> slots_;
    std::vector<ArchiveValue> records_;
    std::unordered_map<uint64_t, ClassInfo> classes_;
    std::vector<Member> members_;  // of the records being decoded, innermost last
    size_t frame_ = 0;             // where the innermost record's members start
    mutable size_t cursor_ = 0;    // where the next lookup starts (keys are usually asked in order)
    bool inRecord_ = false;
    bool madeRecord_ = false;  // the last decoded entry was a record (cached by UID)
    std::vector<uint32_t> keySlots_;  // per plist object: its key number (1 + index in keys_), or 0
    // Per key number: the last pushMembers pass that met it.
    std::vector<uint64_t> keyPass_;
    uint64_t memberPasses_ = 0;
    std::vector<std::string_view> keys_;
    std::unordered_map<std::string_view, uint32_t> keyNumbers_;
    std::deque<std::string> convertedKeys_;
    std::string currentClass_;
    int depth_ = 0;
    uint64_t values_ = 0;
    uint64_t bytes_ = 0;
    uint64_t maxBytes_ = kByteAllowance;
    std::string error_;
};

}  // namespace foundation
