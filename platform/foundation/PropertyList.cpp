#include "platform/foundation/PropertyList.h"

#include <plist/plist.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/foundation/BinaryPlistCheck.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/NumberParsing.h"

namespace foundation {
namespace {

struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// libplist keeps dates as whole seconds (32-bit) and microseconds.
plist_t newDate(double seconds) {
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (!std::isfinite(seconds)) seconds = 0;
    seconds = std::fmin(std::fmax(seconds, lo), hi);
    double whole = std::floor(seconds);
    double micros = std::round((seconds - whole) * 1e6);
    if (micros >= 1e6) whole += 1, micros = 0;
    if (whole > hi) whole = hi, micros = 0;
    return plist_new_date(static_cast<int32_t>(whole), static_cast<int32_t>(micros));
}

double dateSeconds(plist_t node) {
    int32_t sec = 0, usec = 0;
    plist_get_date_val(node, &sec, &usec);
    return static_cast<double>(sec) + static_cast<double>(usec) / 1e6;
}

// Builds the libplist tree; nullptr when the value (or a child) cannot be stored.
plist_t toNode(const PropertyList& v, int depth, std::string* error) {
    auto fail = [&](const char* why) -> plist_t {
        if (error) *error = why;
        return nullptr;
    };
    if (depth > PropertyList::kMaxDepth) return fail("nested too deeply");
    switch (v.type()) {
    case PropertyList::Type::Null: return fail("a null value cannot be stored");
    case PropertyList::Type::Boolean: return plist_new_bool(v.boolValue() ? 1 : 0);
    case PropertyList::Type::Integer: return plist_new_uint(static_cast<uint64_t>(v.integerValue()));
    case PropertyList::Type::Real: return plist_new_real(v.realValue());
    case PropertyList::Type::String: return plist_new_string(v.string()->c_str());
    case PropertyList::Type::Data: {
        const auto& d = *v.data();
        return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
    }
    case PropertyList::Type::Date: return newDate(v.date()->timeIntervalSinceReferenceDate);
    case PropertyList::Type::Uid: return plist_new_uid(v.uid()->value);
    case PropertyList::Type::Array: {
        PlistPtr node(plist_new_array());
        for (const auto& item : *v.array()) {
            plist_t child = toNode(item, depth + 1, error);
            if (!child) return nullptr;
            plist_array_append_item(node.get(), child);
        }
        return node.release();
    }
    case PropertyList::Type::Dictionary: {
        PlistPtr node(plist_new_dict());
        for (const auto& [key, item] : *v.dictionary()) {
            plist_t child = toNode(item, depth + 1, error);
            if (!child) return nullptr;
            plist_dict_set_item(node.get(), key.c_str(), child);
        }
        return node.release();
    }
    }
    return fail("unknown value");
}

std::string stringOf(plist_t node) {
    uint64_t length = 0;
    const char* p = plist_get_string_ptr(node, &length);
    return p ? std::string(p, static_cast<size_t>(length)) : std::string();
}

// The checker has bounded the depth, so plain recursion is safe here.
PropertyList fromNode(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return PropertyList(b != 0);
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return PropertyList(static_cast<int64_t>(u));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return PropertyList(d);
    }
    case PLIST_STRING:
    case PLIST_KEY: return PropertyList(stringOf(node));
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* p = plist_get_data_ptr(node, &length);
        const auto* b = reinterpret_cast<const uint8_t*>(p);
        return PropertyList(PropertyList::Bytes(b, b + (p ? length : 0)));
    }
    case PLIST_DATE: return PropertyList(Date{dateSeconds(node)});
    case PLIST_UID: {
        uint64_t u = 0;
        plist_get_uid_val(node, &u);
        return PropertyList(PlistUid{u});
    }
    case PLIST_ARRAY: {
        PropertyList::Array out;
        uint32_t n = plist_array_get_size(node);
        out.reserve(n);
        for (uint32_t i = 0; i < n; ++i) out.push_back(fromNode(plist_array_get_item(node, i)));
        return PropertyList(std::move(out));
    }
    case PLIST_DICT: {
        PropertyList::Dictionary out;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!value) {
                free(key);
                break;
            }
            out.insert_or_assign(std::string(key ? key : ""), fromNode(value));
            free(key);
        }
        free(it);
        return PropertyList(std::move(out));
    }
    default: return PropertyList();
    }
}

}  // namespace

bool PropertyList::boolValue() const {
    switch (type()) {
    case Type::Boolean: return std::get<bool>(value_);
    case Type::Integer: return std::get<int64_t>(value_) != 0;
    case Type::Real: return std::get<double>(value_) != 0;
    case Type::String: return foundation::boolValue(std::get<std::string>(value_));
    default: return false;
    }
}

int64_t PropertyList::integerValue() const {
    switch (type()) {
    case Type::Boolean: return std::get<bool>(value_) ? 1 : 0;
    case Type::Integer: return std::get<int64_t>(value_);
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

const PropertyList* PropertyList::find(std::string_view key) const {
    const auto* dict = dictionary();
    if (!dict) return nullptr;
    auto it = dict->find(key);
    return it == dict->end() ? nullptr : &it->second;
}

std::optional<PropertyList> PropertyList::fromBinary(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        if (error) *error = "too large";
        return std::nullopt;
    }
    BinaryPlistLimits limits;
    limits.maxDepth = kMaxDepth;
    if (!checkBinaryPlist(bytes, limits, error)) return std::nullopt;
    plist_t root = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &root);
    if (!root) {
        if (error) *error = "malformed binary property list";
        return std::nullopt;
    }
    PlistPtr owner(root);
    return fromNode(root);
}

std::optional<PropertyList> PropertyList::fromBinary(std::string_view bytes, std::string* error) {
    return fromBinary(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
}

std::optional<std::string> PropertyList::toBinary(std::string* error) const {
    PlistPtr node(toNode(*this, 1, error));
    if (!node) return std::nullopt;
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_bin(node.get(), &out, &length);
    if (!out) {
        if (error) *error = "cannot encode binary property list";
        return std::nullopt;
    }
    std::string bytes(out, length);
    plist_to_bin_free(out);
    return bytes;
}

std::string PropertyList::toXml() const {
    PlistPtr node(toNode(*this, 1, nullptr));
    if (!node) return {};
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_xml(node.get(), &out, &length);
    std::string xml = out ? std::string(out, length) : std::string();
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
    return bytes && writeFileAtomically(path, *bytes, error);
}

}  // namespace foundation
