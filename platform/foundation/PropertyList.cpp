/*
 * Converts property-list values between kinds and moves whole trees to and from bytes, files and
 * XML. The number accessors switch on type(), which is the variant's index cast to the enum, so
 * the enum and the variant must list their kinds in the same order. All binary input and output
 * goes through BinaryPlist, and the file and XML methods build on fromBinary and toBinary.
 */
#include "platform/foundation/PropertyList.h"

#include <plist/plist.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/foundation/BinaryPlist.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/NumberParsing.h"

namespace foundation {
namespace {

// plist_t is a plain void pointer, so a unique_ptr to void can own a node; plist_free releases the
// whole tree below it.
struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

}  // namespace

bool PropertyList::boolValue() const {
    switch (type()) {
    case Type::Boolean: return std::get<bool>(value_);
    case Type::Integer: return std::get<int64_t>(value_) != 0;
    case Type::Real: return std::get<double>(value_) != 0;
    // The namespace is spelled out because the member of the same name hides the free function.
    case Type::String: return foundation::boolValue(std::get<std::string>(value_));
    default: return false;
    }
}

int64_t PropertyList::integerValue() const {
    switch (type()) {
    case Type::Boolean: return std::get<bool>(value_) ? 1 : 0;
    case Type::Integer: return std::get<int64_t>(value_);
    // Casting a NaN or an out-of-range double to an integer is undefined, so those cases are
    // settled first. The bound is 2^63, as INT64_MAX has no exact double: 1e19 gives INT64_MAX,
    // while -2.9 is cast to -2.
    case Type::Real: {
        double d = std::get<double>(value_);
        if (std::isnan(d)) return 0;
        if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
        if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
    }
    case Type::String: return foundation::integerValue(std::get<std::string>(value_));
    default: return 0;
    }
}

double PropertyList::realValue() const {
    switch (type()) {
    case Type::Boolean: return std::get<bool>(value_) ? 1 : 0;
    // Beyond 2^53 this rounds: 9007199254740993 reads as 9007199254740992.
    case Type::Integer: return static_cast<double>(std::get<int64_t>(value_));
    case Type::Real: return std::get<double>(value_);
    case Type::String: return foundation::doubleValue(std::get<std::string>(value_));
    default: return 0;
    }
}

std::optional<Date> PropertyList::date() const {
    if (auto* d = std::get_if<Date>(&value_)) return *d;
    return std::nullopt;
}

std::optional<PlistUid> PropertyList::uid() const {
    if (auto* u = std::get_if<PlistUid>(&value_)) return *u;
    return std::nullopt;
}

// The result points into this value's own map, so it is good only until that entry is removed or
// the value is replaced.
const PropertyList* PropertyList::find(std::string_view key) const {
    const auto* dict = dictionary();
    if (!dict) return nullptr;
    auto it = dict->find(key);
    return it == dict->end() ? nullptr : &it->second;
}

std::optional<PropertyList> PropertyList::fromBinary(std::span<const uint8_t> bytes, std::string* error) {
    return BinaryPlist::read(bytes, error);
}

std::optional<PropertyList> PropertyList::fromBinary(std::string_view bytes, std::string* error) {
    return fromBinary(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
}

std::optional<std::string> PropertyList::toBinary(std::string* error) const { return BinaryPlist::write(*this, error); }

// libplist renders the XML; dates before the reference date may show a
// second off there (its date handling is coarse), which is fine for reading.
std::string PropertyList::toXml() const {
    // A tree that toBinary refuses, such as one with a null in it, gives an empty string.
    auto bytes = toBinary();
    if (!bytes) return {};
    plist_t node = nullptr;
    plist_from_bin(bytes->data(), static_cast<uint32_t>(bytes->size()), &node);
    if (!node) return {};
    PlistPtr owner(node);
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &out, &length);
    std::string xml = out ? std::string(out, length) : std::string();
    // The buffer belongs to libplist and needs its own free function; the text has been copied by
    // now.
    plist_to_xml_free(out);
    return xml;
}

std::optional<PropertyList> PropertyList::readFile(const std::filesystem::path& path, std::string* error) {
    auto bytes = foundation::readFile(path);
    if (!bytes) {
        if (error) *error = "cannot read file";
        return std::nullopt;
    }
    return fromBinary(*bytes, error);
}

bool PropertyList::writeFile(const std::filesystem::path& path, std::string* error) const {
    auto bytes = toBinary(error);
    // Encoding comes first, so a tree that cannot be written leaves an existing file untouched.
    return bytes && writeFileAtomically(path, *bytes, error);
}

}  // namespace foundation
