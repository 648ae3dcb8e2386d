#include "platform/foundation/BinaryPlist.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/foundation/BinaryPlistCheck.h"
#include "platform/foundation/Utf8.h"

namespace foundation {
namespace {

constexpr size_t kTrailerSize = 32;

uint64_t readBigEndian(const uint8_t* p, size_t size) {
    uint64_t v = 0;
    for (size_t i = 0; i < size; ++i) v = (v << 8) | p[i];
    return v;
}

void appendBigEndian(std::string& out, uint64_t v, size_t size) {
    for (size_t i = size; i-- > 0;) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

size_t bytesFor(uint64_t v) {
    if (v <= 0xFF) return 1;
    if (v <= 0xFFFF) return 2;
    if (v <= 0xFFFFFFFF) return 4;
    return 8;
}

// ---- Reading. The checker has bounded offsets, references and depth.

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : b_(bytes) {
        const uint8_t* t = b_.data() + b_.size() - kTrailerSize;
        offsetSize_ = t[6];
        refSize_ = t[7];
        count_ = readBigEndian(t + 8, 8);
        top_ = readBigEndian(t + 16, 8);
        table_ = readBigEndian(t + 24, 8);
    }

    std::optional<PropertyList> run(std::string* error) {
        PropertyList root = object(top_);
        if (!error_.empty()) {
            if (error) *error = error_;
            return std::nullopt;
        }
        return root;
    }

private:
    PropertyList refuse(const char* why) {
        if (error_.empty()) error_ = why;
        return {};
    }

    // Reads `size` bytes at `pos`, inside the object area.
    const uint8_t* take(uint64_t& pos, uint64_t size) {
        if (pos > table_ || size > table_ - pos) return nullptr;
        const uint8_t* p = b_.data() + pos;
        pos += size;
        return p;
    }

    std::optional<uint64_t> length(uint8_t marker, uint64_t& pos) {
        uint64_t n = marker & 0x0F;
        if (n != 0x0F) return n;
        const uint8_t* m = take(pos, 1);
        if (!m || (*m >> 4) != 0x1 || (*m & 0x0F) > 3) return std::nullopt;
        const uint8_t* p = take(pos, size_t{1} << (*m & 0x0F));
        if (!p) return std::nullopt;
        return readBigEndian(p, size_t{1} << (*m & 0x0F));
    }

    PropertyList object(uint64_t index) {
        if (!error_.empty()) return {};
        uint64_t pos = readBigEndian(b_.data() + table_ + index * offsetSize_, offsetSize_);
        const uint8_t* m = take(pos, 1);
        if (!m) return refuse("object offset outside the data");
        uint8_t marker = *m, kind = marker >> 4, low = marker & 0x0F;
        switch (kind) {
        case 0x0:
            if (marker == 0x08) return false;
            if (marker == 0x09) return true;
            return {};
        case 0x1: {
            if (low > 4) return refuse("bad integer");
            size_t size = size_t{1} << low;
            const uint8_t* p = take(pos, size);
            if (!p) return refuse("truncated integer");
            // 16-byte integers keep their low 64 bits.
            return static_cast<int64_t>(size == 16 ? readBigEndian(p + 8, 8) : readBigEndian(p, size));
        }
        case 0x2: {
            if (low != 2 && low != 3) return refuse("bad real");
            const uint8_t* p = take(pos, size_t{1} << low);
            if (!p) return refuse("truncated real");
            if (low == 2) return static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(readBigEndian(p, 4))));
            return std::bit_cast<double>(readBigEndian(p, 8));
        }
        case 0x3: {
            const uint8_t* p = marker == 0x33 ? take(pos, 8) : nullptr;
            if (!p) return refuse("bad date");
            return Date{std::bit_cast<double>(readBigEndian(p, 8))};
        }
        case 0x4:
        case 0x5: {
            auto n = length(marker, pos);
            const uint8_t* p = n ? take(pos, *n) : nullptr;
            if (!p) return refuse("truncated data or string");
            if (kind == 0x4) return PropertyList::Bytes(p, p + *n);
            return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(*n));
        }
        case 0x6: {
            auto n = length(marker, pos);
            const uint8_t* p = n && *n <= table_ ? take(pos, *n * 2) : nullptr;
            if (!p) return refuse("truncated string");
            return utf16(p, static_cast<size_t>(*n));
        }
        case 0x8: {
            const uint8_t* p = low < 8 ? take(pos, low + 1u) : nullptr;
            if (!p) return refuse("bad uid");
            return PlistUid{readBigEndian(p, low + 1u)};
        }
        case 0xA:
        case 0xC:
        case 0xD: return container(kind, marker, pos);
        default: return refuse("unknown object type");
        }
    }

    PropertyList container(uint8_t kind, uint8_t marker, uint64_t pos) {
        auto n = length(marker, pos);
        if (!n) return refuse("bad container length");
        if (*n > table_) return refuse("bad container length");
        uint64_t refs = kind == 0xD ? *n * 2 : *n;
        const uint8_t* p = take(pos, refs * refSize_);
        if (!p) return refuse("truncated container");
        auto ref = [&](uint64_t i) { return readBigEndian(p + i * refSize_, refSize_); };
        if (kind != 0xD) {
            PropertyList::Array out;
            out.reserve(static_cast<size_t>(*n));
            for (uint64_t i = 0; i < *n && error_.empty(); ++i) out.push_back(object(ref(i)));
            return out;
        }
        PropertyList::Dictionary out;
        for (uint64_t i = 0; i < *n && error_.empty(); ++i) {
            PropertyList key = object(ref(i));
            if (!key.string()) return refuse("dictionary key is not a string");
            out.insert_or_assign(*key.string(), object(ref(*n + i)));
        }
        return out;
    }

    static std::string utf16(const uint8_t* p, size_t units) {
        std::string out;
        out.reserve(units);
        for (size_t i = 0; i < units; ++i) {
            char32_t c = static_cast<char32_t>(readBigEndian(p + 2 * i, 2));
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
                char32_t low = static_cast<char32_t>(readBigEndian(p + 2 * i + 2, 2));
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                    ++i;
                    continue;
                }
            }
            appendUtf8(out, c >= 0xD800 && c <= 0xDFFF ? char32_t{0xFFFD} : c);
        }
        return out;
    }

    std::span<const uint8_t> b_;
    uint8_t offsetSize_ = 0, refSize_ = 0;
    uint64_t count_ = 0, top_ = 0, table_ = 0;
    std::string error_;
};

// ---- Writing: the tree is flattened into an object table first, so the
// reference size is known before anything is written.

class Writer {
public:
    std::optional<std::string> run(const PropertyList& root, std::string* error) {
        uint64_t top = add(root, 1);
        if (!error_.empty()) {
            if (error) *error = error_;
            return std::nullopt;
        }
        size_t refSize = bytesFor(objects_.size());
        std::string out = "bplist00";
        std::vector<uint64_t> offsets;
        offsets.reserve(objects_.size());
        for (const Entry& e : objects_) {
            offsets.push_back(out.size());
            write(out, e, refSize);
        }
        uint64_t table = out.size();
        size_t offsetSize = bytesFor(table);
        for (uint64_t o : offsets) appendBigEndian(out, o, offsetSize);
        out.append(6, '\0');
        out.push_back(static_cast<char>(offsetSize));
        out.push_back(static_cast<char>(refSize));
        appendBigEndian(out, objects_.size(), 8);
        appendBigEndian(out, top, 8);
        appendBigEndian(out, table, 8);
        return out;
    }

private:
    struct Entry {
        const PropertyList* value = nullptr;
        std::string_view key;  // a dictionary key when value is null
        std::vector<uint64_t> refs;
    };

    uint64_t addString(std::string_view s, const PropertyList* value) {
        auto [it, inserted] = strings_.try_emplace(s, objects_.size());
        if (inserted) objects_.push_back(Entry{value, s, {}});
        return it->second;
    }

    uint64_t add(const PropertyList& v, int depth) {
        if (!error_.empty()) return 0;
        if (depth > PropertyList::kMaxDepth) {
            error_ = "nested too deeply";
            return 0;
        }
        if (v.isNull()) {
            error_ = "a null value cannot be stored";
            return 0;
        }
        if (const std::string* s = v.string()) return addString(*s, nullptr);
        uint64_t index = objects_.size();
        objects_.push_back(Entry{&v, {}, {}});
        std::vector<uint64_t> refs;
        if (const auto* array = v.array()) {
            refs.reserve(array->size());
            for (const auto& item : *array) refs.push_back(add(item, depth + 1));
        } else if (const auto* dict = v.dictionary()) {
            refs.reserve(dict->size() * 2);
            for (const auto& kv : *dict) refs.push_back(addString(kv.first, nullptr));
            for (const auto& kv : *dict) refs.push_back(add(kv.second, depth + 1));
        }
        objects_[index].refs = std::move(refs);
        return index;
    }

    static void header(std::string& out, uint8_t kind, uint64_t n) {
        if (n < 15) {
            out.push_back(static_cast<char>((kind << 4) | n));
            return;
        }
        out.push_back(static_cast<char>((kind << 4) | 0x0F));
        size_t size = bytesFor(n);
        out.push_back(static_cast<char>(0x10 | std::countr_zero(size)));
        appendBigEndian(out, n, size);
    }

    static void writeString(std::string& out, std::string_view s) {
        bool ascii = true;
        for (unsigned char c : s) ascii = ascii && c < 0x80;
        if (ascii) {
            header(out, 0x5, s.size());
            out.append(s);
            return;
        }
        std::u32string points = utf8ToCodePoints(s).value_or(std::u32string());
        if (points.empty()) {
            // Not UTF-8: each byte becomes U+FFFD rather than being dropped.
            points.assign(s.size(), U'\uFFFD');
        }
        std::u16string units;
        for (char32_t c : points) {
            if (c >= 0x10000) {
                units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            } else {
                units.push_back(static_cast<char16_t>(c));
            }
        }
        header(out, 0x6, units.size());
        for (char16_t u : units) appendBigEndian(out, u, 2);
    }

    static void write(std::string& out, const Entry& e, size_t refSize) {
        if (!e.value || e.value->string()) {
            writeString(out, e.key);
            return;
        }
        const PropertyList& v = *e.value;
        switch (v.type()) {
        case PropertyList::Type::Boolean: out.push_back(v.boolValue() ? '\x09' : '\x08'); break;
        case PropertyList::Type::Integer: {
            int64_t i = v.integerValue();
            size_t size = i < 0 ? 8 : bytesFor(static_cast<uint64_t>(i));
            out.push_back(static_cast<char>(0x10 | std::countr_zero(size)));
            appendBigEndian(out, static_cast<uint64_t>(i), size);
            break;
        }
        case PropertyList::Type::Real:
            out.push_back('\x23');
            appendBigEndian(out, std::bit_cast<uint64_t>(v.realValue()), 8);
            break;
        case PropertyList::Type::Date:
            out.push_back('\x33');
            appendBigEndian(out, std::bit_cast<uint64_t>(v.date()->timeIntervalSinceReferenceDate), 8);
            break;
        case PropertyList::Type::Data: {
            const auto& d = *v.data();
            header(out, 0x4, d.size());
            out.append(reinterpret_cast<const char*>(d.data()), d.size());
            break;
        }
        case PropertyList::Type::Uid: {
            uint64_t u = v.uid()->value;
            size_t size = bytesFor(u);
            out.push_back(static_cast<char>(0x80 | (size - 1)));
            appendBigEndian(out, u, size);
            break;
        }
        case PropertyList::Type::Array:
        case PropertyList::Type::Dictionary: {
            bool dict = v.type() == PropertyList::Type::Dictionary;
            header(out, dict ? 0xD : 0xA, dict ? e.refs.size() / 2 : e.refs.size());
            for (uint64_t r : e.refs) appendBigEndian(out, r, refSize);
            break;
        }
        default: break;
        }
    }

    std::vector<Entry> objects_;
    std::unordered_map<std::string_view, uint64_t> strings_;
    std::string error_;
};

}  // namespace

std::optional<PropertyList> BinaryPlist::read(std::span<const uint8_t> bytes, std::string* error) {
    BinaryPlistLimits limits;
    limits.maxDepth = PropertyList::kMaxDepth;
    if (!checkBinaryPlist(bytes, limits, error)) return std::nullopt;
    return Reader(bytes).run(error);
}

std::optional<std::string> BinaryPlist::write(const PropertyList& value, std::string* error) {
    return Writer().run(value, error);
}

}  // namespace foundation
