/*
 * Converts between JSON values and property lists by walking the tree recursively in either
 * direction. Two kinds of refusal run through the code: an empty result means that this one value
 * has no counterpart, and the container around it just skips it, while a thrown Failure abandons
 * the whole conversion. The two public functions start the walk at depth 1 and turn both outcomes
 * into an empty result with a reason. Strings and keys pass through validUtf8 both ways.
 */
#include "platform/foundation/JsonPropertyList.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/foundation/Utf8.h"

namespace foundation {
namespace {

// Well-formed UTF-8: each byte of a bad sequence becomes U+FFFD.
std::string validUtf8(const std::string& text) {
    if (isValidUtf8(text)) return text;
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // The longest well-formed prefix of at most four bytes is one character.
        size_t take = 0;
        // Lengths are tried from 1 upward and the first that validates is taken, which is one
        // whole character because no shorter part of it is well-formed. For the bytes 61 FF C3 A9,
        // 61 is kept, FF fails at every length and is replaced alone, and C3 A9 is taken at length
        // 2.
        for (size_t n = 1; n <= 4 && i + n <= text.size(); ++n)
            if (isValidUtf8(std::string_view(text).substr(i, n))) {
                take = n;
                break;
            }
        if (take) {
            out.append(text, i, take);
            i += take;
        } else {
            appendUtf8(out, U'\uFFFD');
            ++i;
        }
    }
    return out;
}

// Thrown from any depth of the recursion to the public functions, which catch it; it does not
// leave them.
struct Failure {
    std::string reason;
};

void fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
}

// ---- JSON to property list

std::optional<PropertyList> fromJson(const Json& v, int depth) {
    // Scalars count as a level too: with a limit of N, a number inside N nested arrays is at depth
    // N + 1 and is refused.
    if (depth > PropertyList::kMaxDepth) throw Failure{"JSON nested too deeply for a property list"};
    switch (v.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded: return std::nullopt;
        case Json::value_t::boolean: return PropertyList(v.get<bool>());
        case Json::value_t::number_integer: return PropertyList(v.get<int64_t>());
        case Json::value_t::number_unsigned: {
            uint64_t u = v.get<uint64_t>();
            // 9223372036854775807 stays an integer; one more would not fit int64_t and becomes a
            // real.
            if (u > uint64_t(std::numeric_limits<int64_t>::max())) return PropertyList(static_cast<double>(u));
            return PropertyList(static_cast<int64_t>(u));
        }
        case Json::value_t::number_float: return PropertyList(v.get<double>());
        case Json::value_t::string: return PropertyList(validUtf8(v.get_ref<const std::string&>()));
        case Json::value_t::binary: {
            const auto& b = v.get_binary();
            return PropertyList(PropertyList::Bytes(b.begin(), b.end()));
        }
        case Json::value_t::array: {
            PropertyList::Array out;
            out.reserve(v.size());
            // Skipped nulls close the gap, so [1, null, 2] becomes [1, 2] and later elements
            // change their index.
            for (const auto& e : v)
                if (auto p = fromJson(e, depth + 1)) out.push_back(std::move(*p));
            return PropertyList(std::move(out));
        }
        case Json::value_t::object: {
            PropertyList::Dictionary out;
            // Two keys that differ only in bad bytes can become equal once cleaned; the later one
            // then replaces the earlier.
            for (const auto& [key, e] : v.items())
                if (auto p = fromJson(e, depth + 1)) out.insert_or_assign(validUtf8(key), std::move(*p));
            return PropertyList(std::move(out));
        }
    }
    return std::nullopt;
}

// ---- Property list to JSON

std::optional<Json> toJson(const PropertyList& p, int depth) {
    if (depth > PropertyList::kMaxDepth) throw Failure{"property list nested too deeply"};
    switch (p.type()) {
        case PropertyList::Type::Boolean: return Json(p.boolValue());
        case PropertyList::Type::Integer: return Json(p.integerValue());
        case PropertyList::Type::Real: {
            double d = p.realValue();
            if (!std::isfinite(d)) return std::nullopt;
            return Json(d);
        }
        case PropertyList::Type::String: return Json(validUtf8(*p.string()));
        case PropertyList::Type::Array: {
            Json out = Json::array();
            for (const auto& e : *p.array())
                if (auto j = toJson(e, depth + 1)) out.push_back(std::move(*j));
            return out;
        }
        case PropertyList::Type::Dictionary: {
            Json out = Json::object();
            // As in fromJson, keys that become equal after cleaning share one member, and the last
            // value written stays.
            for (const auto& [key, e] : *p.dictionary())
                if (auto j = toJson(e, depth + 1)) out[validUtf8(key)] = std::move(*j);
            return out;
        }
        case PropertyList::Type::Null:
        case PropertyList::Type::Data:
        case PropertyList::Type::Date:
        case PropertyList::Type::Uid: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PropertyList> propertyListFromJson(const Json& value, std::string* error) {
    try {
        auto out = fromJson(value, 1);
        if (!out) fail(error, "a JSON null has no property-list form");
        return out;
    } catch (const Failure& f) {
        fail(error, f.reason);
        return std::nullopt;
    }
}

std::optional<Json> jsonFromPropertyList(const PropertyList& value, std::string* error) {
    try {
        auto out = toJson(value, 1);
        if (!out) fail(error, "the value has no JSON form");
        return out;
    } catch (const Failure& f) {
        fail(error, f.reason);
        return std::nullopt;
    }
}

}  // namespace foundation
