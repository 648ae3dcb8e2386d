#pragma once
// Lists of records stored as one keyed archive (the pack-list caches, the
// store catalogue cache): the archive's root is an array of records.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"

namespace velta {

template <class T>
std::optional<std::string> archiveRecordList(const std::vector<std::shared_ptr<T>>& records) {
    std::string error;
    auto bytes = foundation::KeyedArchiver::archivedData(foundation::ArchiveValue::Array(records.begin(), records.end()),
                                                         &error);
    if (!bytes) foundation::logLine("Cannot archive a list of " + std::string(T::kClassName) + ": " + error);
    return bytes;
}

// Nothing when the bytes are no archive or its root is no array; elements of
// another class are left out (logged).
template <class T>
std::optional<std::vector<std::shared_ptr<T>>> recordListFromArchive(std::string_view bytes) {
    std::string error;
    auto root = foundation::KeyedUnarchiver::unarchivedValue(bytes, &error);
    if (!root) {
        foundation::logLine("Cannot read a list of " + std::string(T::kClassName) + ": " + error);
        return std::nullopt;
    }
    const auto* items = root->template get<foundation::ArchiveValue::Array>();
    if (!items) {
        foundation::logLine("A stored list of " + std::string(T::kClassName) + " is not a list");
        return std::nullopt;
    }
    std::vector<std::shared_ptr<T>> records;
    for (const auto& item : *items) {
        if (auto record = item.template object<T>()) records.push_back(std::move(record));
        else foundation::logLine("A stored list of " + std::string(T::kClassName) + " holds another element");
    }
    return records;
}

}  // namespace velta
