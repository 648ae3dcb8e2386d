/*
 * Decodes binary property-list objects one at a time, straight from the borrowed bytes. open()
 * runs the structural check first, and the constructor then reads the trailer without a test of
 * its own. object() follows a reference through the offset table, with length() reading counts and
 * take() testing bounds. The Object it returns points into the same bytes, and its readers decode
 * on demand from the width and count stored there.
 */
#include "platform/foundation/BinaryPlistView.h"

#include <bit>

#include "platform/foundation/Utf8.h"

namespace foundation {
namespace {

constexpr size_t kViewTrailerSize = 32;

}  // namespace

int64_t BinaryPlistView::Object::integer() const {
    // Big-endian order puts the low 64 bits of a 16-byte integer in its last 8 bytes, hence the
    // step of 8.
    return static_cast<int64_t>(width_ == 16 ? readBigEndian(p_ + 8, 8) : readBigEndian(p_, width_));
}

double BinaryPlistView::Object::real() const {
    if (width_ == 4) return static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(readBigEndian(p_, 4))));
    return std::bit_cast<double>(readBigEndian(p_, 8));
}

uint64_t BinaryPlistView::Object::uid() const { return readBigEndian(p_, width_); }

std::optional<std::string_view> BinaryPlistView::Object::byteString() const {
    if (type_ != Type::String || utf16_) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(p_), static_cast<size_t>(count_));
}

std::string BinaryPlistView::Object::string() const {
    if (type_ != Type::String) return {};
    if (!utf16_) {
        std::string_view bytes(reinterpret_cast<const char*>(p_), static_cast<size_t>(count_));
        if (isValidUtf8(bytes)) return std::string(bytes);
        std::string out;
        for (unsigned char c : bytes) appendUtf8(out, c);
        return out;
    }
    std::string out;
    out.reserve(static_cast<size_t>(count_));
    for (uint64_t i = 0; i < count_; ++i) {
        auto c = static_cast<char32_t>(readBigEndian(p_ + 2 * i, 2));
        // A high surrogate joins the next unit only when that is a low one: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Otherwise the next unit is left for its own
        // turn.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count_) {
            auto low = static_cast<char32_t>(readBigEndian(p_ + 2 * i + 2, 2));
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

std::optional<BinaryPlistView> BinaryPlistView::open(std::span<const uint8_t> bytes, const BinaryPlistLimits& limits,
                                                     std::string* error) {
    if (!checkBinaryPlist(bytes, limits, error)) return std::nullopt;
    return BinaryPlistView(bytes);
}

// Needs at least 32 bytes, or the trailer pointer would fall before the data; open() runs the
// check first for this. table_ is both the start of the offset table and the end of the area
// take() allows.
BinaryPlistView::BinaryPlistView(std::span<const uint8_t> bytes) : b_(bytes) {
    const uint8_t* t = b_.data() + b_.size() - kViewTrailerSize;
    offsetSize_ = t[6];
    refSize_ = t[7];
    count_ = readBigEndian(t + 8, 8);
    top_ = readBigEndian(t + 16, 8);
    table_ = readBigEndian(t + 24, 8);
}

// Counts up to 14 sit in the marker's low nibble; 0x0F means an integer follows with the count.
// After 5F, the bytes 11 01 00 give size 2 and n = 256. pos ends at the contents, ready for the
// caller's take().
bool BinaryPlistView::length(uint8_t marker, uint64_t& pos, uint64_t& n) const {
    n = marker & 0x0F;
    if (n != 0x0F) return true;
    const uint8_t* m = take(pos, 1);
    if (!m || (*m >> 4) != 0x1 || (*m & 0x0F) > 3) return false;
    size_t size = size_t{1} << (*m & 0x0F);
    const uint8_t* p = take(pos, size);
    if (!p) return false;
    n = readBigEndian(p, size);
    return true;
}

BinaryPlistView::Object BinaryPlistView::object(Ref ref) const {
    Object o;
    auto refuse = [&](const char* why) {
        o.type_ = Type::Bad;
        o.problem_ = why;
        return o;
    };
    if (ref >= count_) return refuse("reference to a missing object");
    // Only the reference is tested here: that the table itself lies inside the bytes rests on the
    // check in open(). take() tests the offset read.
    uint64_t pos = readBigEndian(b_.data() + table_ + ref * offsetSize_, offsetSize_);
    const uint8_t* m = take(pos, 1);
    if (!m) return refuse("object offset outside the data");
    uint8_t marker = *m, kind = marker >> 4, low = marker & 0x0F;
    switch (kind) {
    case 0x0:
        o.type_ = marker == 0x08 || marker == 0x09 ? Type::Boolean : Type::Null;
        o.count_ = marker == 0x09;
        return o;
    case 0x1:
        if (low > 4) return refuse("bad integer");
        o.width_ = static_cast<uint8_t>(1u << low);
        if (!(o.p_ = take(pos, o.width_))) return refuse("truncated integer");
        o.type_ = Type::Integer;
        return o;
    case 0x2:
        if (low != 2 && low != 3) return refuse("bad real");
        o.width_ = static_cast<uint8_t>(1u << low);
        if (!(o.p_ = take(pos, o.width_))) return refuse("truncated real");
        o.type_ = Type::Real;
        return o;
    case 0x3:
        if (marker != 0x33 || !(o.p_ = take(pos, 8))) return refuse("bad date");
        o.width_ = 8;
        o.type_ = Type::Date;
        return o;
    case 0x4:
    case 0x5:
        if (!length(marker, pos, o.count_) || !(o.p_ = take(pos, o.count_))) {
            return refuse("truncated data or string");
        }
        o.type_ = kind == 0x4 ? Type::Data : Type::String;
        return o;
    case 0x6:
        // Comparing count_ with table_ first keeps count_ * 2 from wrapping round to a small size
        // that take() would accept.
        if (!length(marker, pos, o.count_) || o.count_ > table_ || !(o.p_ = take(pos, o.count_ * 2))) {
            return refuse("truncated string");
        }
        o.type_ = Type::String;
        o.utf16_ = true;
        return o;
    case 0x8:
        if (low >= 8 || !(o.p_ = take(pos, low + 1u))) return refuse("bad uid");
        o.width_ = static_cast<uint8_t>(low + 1);
        o.type_ = Type::Uid;
        return o;
    case 0xA:
    case 0xC:
    case 0xD: {
        if (!length(marker, pos, o.count_) || o.count_ > table_) return refuse("bad container length");
        // A dictionary stores all its keys and then all its values, so 3 members take 6 references
        // and value(0) is item 3.
        uint64_t refs = kind == 0xD ? o.count_ * 2 : o.count_;
        if (!(o.p_ = take(pos, refs * refSize_))) return refuse("truncated container");
        o.width_ = refSize_;
        o.type_ = kind == 0xD ? Type::Dictionary : Type::Array;
        return o;
    }
    default: return refuse("unknown object type");
    }
}

}  // namespace foundation
