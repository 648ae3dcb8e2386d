/*
 * Translates between PropertyList trees and binary property-list bytes. Reading opens a
 * BinaryPlistView over the bytes and copies its objects recursively into a tree; writing walks a
 * tree and feeds a BinaryPlistBuilder, whose finish() makes the bytes. Both directions keep the
 * first error in a member, stop descending once it is set, and turn it into an empty result at the
 * end.
 */
#include "platform/foundation/BinaryPlist.h"

#include <vector>

#include "platform/foundation/BinaryPlistBuilder.h"
#include "platform/foundation/BinaryPlistView.h"

namespace foundation {
namespace {

// ---- Reading: the checker has bounded references and depth; the view
// bounds every object it looks at.

class Reader {
public:
    explicit Reader(const BinaryPlistView& view) : view_(view) {}

    std::optional<PropertyList> run(std::string* error) {
        PropertyList root = object(view_.top());
        // A failure deep in the tree shows only in error_; the half-built root is then discarded.
        if (!error_.empty()) {
            if (error) *error = error_;
            return std::nullopt;
        }
        return root;
    }

private:
    using Type = BinaryPlistView::Type;

    // Keeps the first reason, so callers further up that trip over the resulting null cannot
    // replace the real cause.
    PropertyList refuse(const char* why) {
        if (error_.empty()) error_ = why;
        return {};
    }

    PropertyList object(BinaryPlistView::Ref ref) {
        // Once something has failed no further object is looked at, and the recursion unwinds with
        // nulls.
        if (!error_.empty()) return {};
        auto o = view_.object(ref);
        switch (o.type()) {
        case Type::Bad: return refuse(o.problem());
        // A tree with a null could never be written again.
        case Type::Null: return refuse("a null or fill object, which a property list cannot hold");
        case Type::Boolean: return o.boolean();
        case Type::Integer: return o.integer();
        case Type::Real: return o.real();
        case Type::Date: return Date{o.real()};
        case Type::Data: return PropertyList::Bytes(o.data().begin(), o.data().end());
        case Type::String: return o.string();
        case Type::Uid: return PlistUid{o.uid()};
        case Type::Array: {
            PropertyList::Array out;
            out.reserve(static_cast<size_t>(o.count()));
            for (uint64_t i = 0; i < o.count() && error_.empty(); ++i) out.push_back(object(o.item(i)));
            return out;
        }
        case Type::Dictionary: {
            PropertyList::Dictionary out;
            for (uint64_t i = 0; i < o.count() && error_.empty(); ++i) {
                PropertyList key = object(o.key(i));
                // Also true when reading the key itself failed, since that returns a null;
                // refuse() then leaves the earlier reason in place.
                if (!key.string()) return refuse("dictionary key is not a string");
                // When a key occurs twice, the later value wins.
                out.insert_or_assign(*key.string(), object(o.value(i)));
            }
            return out;
        }
        }
        return {};
    }

    const BinaryPlistView& view_;
    std::string error_;
};

// ---- Writing: children first, each container from its children's references.

class Writer {
public:
    std::optional<std::string> run(const PropertyList& root, std::string* error) {
        auto top = add(root, 1);
        if (!error_.empty()) {
            if (error) *error = error_;
            return std::nullopt;
        }
        return plist_.finish(top);
    }

private:
    using Ref = BinaryPlistBuilder::Ref;

    // Returns 0 on failure, which is also the reference of the first object, so the result means
    // something only while error_ is empty. The root has depth 1, and a plain value counts as a
    // level just like a container.
    Ref add(const PropertyList& v, int depth) {
        if (!error_.empty()) return 0;
        if (depth > PropertyList::kMaxDepth) {
            error_ = "nested too deeply";
            return 0;
        }
        switch (v.type()) {
        case PropertyList::Type::Null: error_ = "a null value cannot be stored"; return 0;
        case PropertyList::Type::Boolean: return plist_.boolean(v.boolValue());
        case PropertyList::Type::Integer: return plist_.integer(v.integerValue());
        case PropertyList::Type::Real: return plist_.real(v.realValue());
        case PropertyList::Type::String: return plist_.string(*v.string());
        case PropertyList::Type::Data: return plist_.data(*v.data());
        case PropertyList::Type::Date: return plist_.date(v.date()->timeIntervalSinceReferenceDate);
        case PropertyList::Type::Uid: return plist_.uid(v.uid()->value);
        case PropertyList::Type::Array: {
            std::vector<Ref> items;
            items.reserve(v.array()->size());
            // Children are added before their array because plist_.array() needs their finished
            // references. After an error the remaining calls return 0 at once.
            for (const auto& item : *v.array()) items.push_back(add(item, depth + 1));
            return plist_.array(items);
        }
        case PropertyList::Type::Dictionary: {
            std::vector<BinaryPlistBuilder::Member> members;
            members.reserve(v.dictionary()->size());
            for (const auto& [key, value] : *v.dictionary()) {
                // The key is added before its value; equal keys in different dictionaries share
                // one string object.
                Ref k = plist_.string(key);
                members.emplace_back(k, add(value, depth + 1));
            }
            return plist_.dictionary(members);
        }
        }
        return 0;
    }

    BinaryPlistBuilder plist_;
    std::string error_;
};

}  // namespace

std::optional<PropertyList> BinaryPlist::read(std::span<const uint8_t> bytes, std::string* error) {
    BinaryPlistLimits limits;
    // The same bound the writer uses, so a tree that write() accepts is not too deep to be read
    // back.
    limits.maxDepth = PropertyList::kMaxDepth;
    auto view = BinaryPlistView::open(bytes, limits, error);
    if (!view) return std::nullopt;
    // Reader holds only a reference to the view, which lives until the end of this function.
    return Reader(*view).run(error);
}

std::optional<std::string> BinaryPlist::write(const PropertyList& value, std::string* error) {
    return Writer().run(value, error);
}

}  // namespace foundation
