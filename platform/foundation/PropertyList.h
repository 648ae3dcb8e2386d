#pragma once
// A property-list value: null, boolean, integer, real, string, data, date,
// array, dictionary or UID, and its binary form (the platform's "bplist00"
// files; see BinaryPlist.h).
//
// Integers are signed 64-bit; an unsigned value above INT64_MAX read from a
// file keeps its bit pattern. Dates are seconds since 2001-01-01 and keep
// their full double. Null exists only in memory: it cannot be written,
// toBinary() fails on a tree that holds one, and fromBinary() refuses a file
// with a null (or fill) object, so whatever is read can be written again.
//
// Reading is hardened against hostile bytes: the structure is checked
// (offsets, references, nesting depth, the number of values the tree
// expands to) before anything is built.

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/foundation/Date.h"

namespace foundation {

// A reference into a keyed archive's object table.
struct PlistUid {
    uint64_t value = 0;
    bool operator==(const PlistUid&) const = default;
};

class PropertyList {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Data, Date, Array, Dictionary, Uid };
    using Bytes = std::vector<uint8_t>;
    using Array = std::vector<PropertyList>;
    using Dictionary = std::map<std::string, PropertyList, std::less<>>;

    // Deeper trees are refused when read or written.
    static constexpr int kMaxDepth = 128;

    PropertyList() = default;
    PropertyList(std::nullptr_t) {}
    PropertyList(bool v) : value_(v) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    PropertyList(T v) : value_(static_cast<int64_t>(v)) {}
    PropertyList(double v) : value_(v) {}
    PropertyList(float v) : value_(static_cast<double>(v)) {}
    PropertyList(const char* v) {  // a null pointer is nil
        if (v) value_ = std::string(v);
    }
    PropertyList(std::string v) : value_(std::move(v)) {}
    PropertyList(std::string_view v) : value_(std::string(v)) {}
    PropertyList(Bytes v) : value_(std::move(v)) {}
    PropertyList(Date v) : value_(v) {}
    PropertyList(Array v) : value_(std::move(v)) {}
    PropertyList(Dictionary v) : value_(std::move(v)) {}
    PropertyList(PlistUid v) : value_(v) {}

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { return type() == Type::Boolean || type() == Type::Integer || type() == Type::Real; }

    // Numbers read across kinds (a real truncates toward zero, saturating);
    // strings read as the string class reads them ("12" -> 12, "YES" -> true);
    // anything else reads as 0 / false.
    bool boolValue() const;
    int64_t integerValue() const;
    double realValue() const;

    // The value when it has exactly this type, else nullptr / nothing.
    const std::string* string() const { return std::get_if<std::string>(&value_); }
    const Bytes* data() const { return std::get_if<Bytes>(&value_); }
    const Array* array() const { return std::get_if<Array>(&value_); }
    Array* array() { return std::get_if<Array>(&value_); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value_); }
    Dictionary* dictionary() { return std::get_if<Dictionary>(&value_); }
    std::optional<Date> date() const;
    std::optional<PlistUid> uid() const;

    // The entry of a dictionary, or nullptr (also when this is no dictionary).
    const PropertyList* find(std::string_view key) const;

    bool operator==(const PropertyList&) const = default;

    // ---- Binary form.
    // Parses a binary property list ("bplist00"). Nothing, with a reason in
    // `error`, when the bytes are not one.
    static std::optional<PropertyList> fromBinary(std::span<const uint8_t> bytes, std::string* error = nullptr);
    static std::optional<PropertyList> fromBinary(std::string_view bytes, std::string* error = nullptr);
    // The binary form; nothing when the tree holds a null or is too deep.
    std::optional<std::string> toBinary(std::string* error = nullptr) const;
    // The XML form (through libplist), for logs and inspection.
    std::string toXml() const;

    // Reads a binary property-list file. Nothing when it is missing, cannot
    // be read or does not parse; `error` says which.
    static std::optional<PropertyList> readFile(const std::filesystem::path& path, std::string* error = nullptr);
    // Writes the binary form atomically (temporary file, fsync, rename).
    bool writeFile(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Bytes, Date, Array, Dictionary, PlistUid> value_;
};

}  // namespace foundation
