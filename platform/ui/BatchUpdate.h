#pragma once
// The bookkeeping of a batch of list changes (insert, delete, reload and
// move of sections and items): where every old index path lands. Deletes,
// reloads and the sources of moves name old index paths; inserts and the
// targets of moves name new ones. Items that stay keep their order and fill
// the places the inserts and moves leave free.
//
// resolve() checks the batch against the item counts before and after and
// refuses an inconsistent one (the caller then reloads everything).

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/IndexPath.h"

namespace ui {

class BatchUpdate {
public:
    void insertSections(const std::vector<int>& sections);
    void deleteSections(const std::vector<int>& sections);
    void reloadSections(const std::vector<int>& sections);
    void moveSection(int from, int to) { sectionMoves_.emplace_back(from, to); }
    void insertItems(const std::vector<IndexPath>& paths);
    void deleteItems(const std::vector<IndexPath>& paths);
    void reloadItems(const std::vector<IndexPath>& paths);
    void moveItem(IndexPath from, IndexPath to) { itemMoves_.emplace_back(from, to); }
    bool empty() const;

    // Item counts per section before and after. Returns false (and says
    // why) when the changes do not lead from the one to the other.
    bool resolve(const std::vector<int>& oldCounts, const std::vector<int>& newCounts, std::string* error = nullptr);

    // After resolve(): the new place of an old item (none when deleted, or
    // when its section was deleted or reloaded).
    std::optional<IndexPath> newIndexPath(IndexPath old) const;
    std::optional<int> newSection(int oldSection) const;
    // Whether the old item's content was reloaded (its place may still move).
    bool isReloaded(IndexPath old) const;
    // Whether the new place holds an item that was not there before (inserted,
    // or in an inserted or reloaded section; moved items were there).
    bool isInserted(IndexPath path) const;

private:
    bool resolveSections(int oldCount, int newCount, std::string* error);
    bool resolveItems(const std::vector<int>& oldCounts, const std::vector<int>& newCounts, std::string* error);

    std::set<int> insertedSections_, deletedSections_, reloadedSections_;
    std::vector<std::pair<int, int>> sectionMoves_;
    std::set<IndexPath> insertedItems_, deletedItems_, reloadedItems_;
    std::vector<std::pair<IndexPath, IndexPath>> itemMoves_;

    std::vector<int> sectionMap_;                 // old section -> new (-1: gone)
    std::vector<std::vector<int>> itemMap_;       // old section, item -> new item (-1: gone)
    std::map<IndexPath, IndexPath> movedItems_;   // old -> new
    std::set<IndexPath> arrived_;                 // new places of inserts and moves
};

}  // namespace ui
