/*
 * Checks a set of section and item changes against the counts before and after, and works out
 * where each old position ends up. resolve() maps sections first and then the items within each
 * surviving section, because the item step looks up sections in sectionMap_. Deletions, reloads
 * and the sources of moves use old positions; insertions and the targets of moves use new ones.
 * The lookups at the end read the maps and sets that a successful resolve() leaves behind.
 */
#include "platform/ui/BatchUpdate.h"

#include <algorithm>

namespace ui {

namespace {

// Old positions 0..oldCount-1 without `removed` fill, in order, the new
// positions 0..newCount-1 without `fixed`. Empty when the numbers disagree.
std::vector<int> survivors(int oldCount, const std::set<int>& removed, const std::set<int>& fixed, int newCount) {
    // Of 3 old positions with 1 removed and new position 0 fixed, 3 - 1 + 1 = 3 must remain. Old 0
    // then goes to 1, old 1 stays at -1 and old 2 goes to 2.
    if (oldCount - int(removed.size()) + int(fixed.size()) != newCount) return {};
    std::vector<int> map(size_t(std::max(oldCount, 0)), -1);
    int next = 0;
    for (int i = 0; i < oldCount; ++i) {
        if (removed.count(i)) continue;
        while (fixed.count(next)) ++next;
        map[size_t(i)] = next++;
    }
    return map;
}

// Returns false in every case so that callers can report and leave in one statement; `error` may
// be null.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool inRange(int value, int count) { return value >= 0 && value < count; }

}  // namespace

void BatchUpdate::insertSections(const std::vector<int>& s) { insertedSections_.insert(s.begin(), s.end()); }
void BatchUpdate::deleteSections(const std::vector<int>& s) { deletedSections_.insert(s.begin(), s.end()); }
void BatchUpdate::reloadSections(const std::vector<int>& s) { reloadedSections_.insert(s.begin(), s.end()); }
void BatchUpdate::insertItems(const std::vector<IndexPath>& p) { insertedItems_.insert(p.begin(), p.end()); }
void BatchUpdate::deleteItems(const std::vector<IndexPath>& p) { deletedItems_.insert(p.begin(), p.end()); }
void BatchUpdate::reloadItems(const std::vector<IndexPath>& p) { reloadedItems_.insert(p.begin(), p.end()); }

bool BatchUpdate::empty() const {
    return insertedSections_.empty() && deletedSections_.empty() && reloadedSections_.empty() &&
           sectionMoves_.empty() && insertedItems_.empty() && deletedItems_.empty() && reloadedItems_.empty() &&
           itemMoves_.empty();
}

bool BatchUpdate::resolve(const std::vector<int>& oldCounts, const std::vector<int>& newCounts, std::string* error) {
    // Only the results are cleared, not the recorded changes, so the same update can be resolved
    // again.
    sectionMap_.clear();
    itemMap_.clear();
    movedItems_.clear();
    arrived_.clear();
    return resolveSections(int(oldCounts.size()), int(newCounts.size()), error) &&
           resolveItems(oldCounts, newCounts, error);
}

bool BatchUpdate::resolveSections(int oldCount, int newCount, std::string* error) {
    // Working copies: a move also takes its source out of the old order and claims its target in
    // the new one, without counting as a deletion or insertion.
    std::set<int> removed = deletedSections_, fixed = insertedSections_;
    for (int s : deletedSections_)
        if (!inRange(s, oldCount)) return fail(error, "deleted section " + std::to_string(s) + " does not exist");
    for (int s : reloadedSections_)
        if (!inRange(s, oldCount) || deletedSections_.count(s))
            return fail(error, "reloaded section " + std::to_string(s) + " does not exist or is deleted");
    for (int s : insertedSections_)
        if (!inRange(s, newCount)) return fail(error, "inserted section " + std::to_string(s) + " is out of range");
    for (auto [from, to] : sectionMoves_) {
        // A failed insert means the source was already moved or the target is already taken by an
        // insertion or another move. The range checks come first.
        if (!inRange(from, oldCount) || !inRange(to, newCount) || deletedSections_.count(from) ||
            !removed.insert(from).second || !fixed.insert(to).second)
            return fail(error, "section move " + std::to_string(from) + " -> " + std::to_string(to) + " is invalid");
    }
    sectionMap_ = survivors(oldCount, removed, fixed, newCount);
    // survivors() returns an empty map on a mismatch, but with no old sections an empty map is
    // also the right answer. That case is settled by comparing the counts directly.
    if (int(sectionMap_.size()) != oldCount || (oldCount == 0 && newCount != int(fixed.size())))
        return fail(error, "section count " + std::to_string(newCount) + " does not follow from " +
                               std::to_string(oldCount) + " and the changes");
    for (int s : deletedSections_) sectionMap_[size_t(s)] = -1;
    // survivors() left the sources of moves at -1; now they get their targets.
    for (auto [from, to] : sectionMoves_) sectionMap_[size_t(from)] = to;
    return true;
}

bool BatchUpdate::resolveItems(const std::vector<int>& oldCounts, const std::vector<int>& newCounts, std::string* error) {
    int oldSections = int(oldCounts.size()), newSections = int(newCounts.size());
    // New sections whose items are all new.
    std::set<int> freshNew = insertedSections_;
    // The lookup gives a real section here, since resolveSections() has refused reloaded sections
    // that are missing or deleted.
    for (int s : reloadedSections_) freshNew.insert(sectionMap_[size_t(s)]);

    std::map<int, std::set<int>> removed, fixed;  // by old section, by new section
    for (auto& p : deletedItems_) {
        if (!inRange(p.section, oldSections)) return fail(error, "deleted item in a missing section");
        if (sectionMap_[size_t(p.section)] < 0) continue;  // goes with its section
        if (!inRange(p.item, oldCounts[size_t(p.section)])) return fail(error, "deleted item does not exist");
        removed[p.section].insert(p.item);
    }
    for (auto& p : reloadedItems_) {
        if (!inRange(p.section, oldSections) || !inRange(p.item, oldCounts[size_t(p.section)]) || deletedItems_.count(p))
            return fail(error, "reloaded item does not exist or is deleted");
    }
    for (auto& p : insertedItems_) {
        if (!inRange(p.section, newSections) || !inRange(p.item, newCounts[size_t(p.section)]))
            return fail(error, "inserted item is out of range");
        fixed[p.section].insert(p.item);
        arrived_.insert(p);
    }
    for (auto& [from, to] : itemMoves_) {
        // The order matters: each section is checked before it is used as an index. A move may not
        // start in a deleted section, nor end in an inserted or reloaded one, whose items all
        // count as new.
        bool ok = inRange(from.section, oldSections) && inRange(from.item, oldCounts[size_t(from.section)]) &&
                  sectionMap_[size_t(from.section)] >= 0 && !deletedItems_.count(from) &&
                  inRange(to.section, newSections) && inRange(to.item, newCounts[size_t(to.section)]) &&
                  !freshNew.count(to.section) && !movedItems_.count(from);
        if (!ok || !removed[from.section].insert(from.item).second || !fixed[to.section].insert(to.item).second)
            return fail(error, "item move is invalid");
        movedItems_[from] = to;
    }
    itemMap_.assign(size_t(oldSections), {});
    for (int os = 0; os < oldSections; ++os) {
        int ns = sectionMap_[size_t(os)];
        // Deleted and reloaded sections keep an empty item map and skip the count check, so a
        // reloaded section may change to any number of items.
        if (ns < 0 || reloadedSections_.count(os)) continue;
        itemMap_[size_t(os)] = survivors(oldCounts[size_t(os)], removed[os], fixed[ns], newCounts[size_t(ns)]);
        // For example, 3 items with one deleted and two inserted must leave 4. As with sections,
        // an old count of 0 needs its own comparison.
        if (int(itemMap_[size_t(os)].size()) != oldCounts[size_t(os)] ||
            (oldCounts[size_t(os)] == 0 && newCounts[size_t(ns)] != int(fixed[ns].size())))
            return fail(error, "item count " + std::to_string(newCounts[size_t(ns)]) + " of section " +
                                   std::to_string(ns) + " does not follow from " +
                                   std::to_string(oldCounts[size_t(os)]) + " and the changes");
    }
    // Items inserted explicitly into such a section may be in the set already; adding them again
    // changes nothing.
    for (int ns : freshNew)
        for (int i = 0; ns >= 0 && ns < newSections && i < newCounts[size_t(ns)]; ++i) arrived_.insert({ns, i});
    return true;
}

// Gives nothing for a deleted section or an index outside the old range.
std::optional<int> BatchUpdate::newSection(int oldSection) const {
    if (!inRange(oldSection, int(sectionMap_.size())) || sectionMap_[size_t(oldSection)] < 0) return std::nullopt;
    return sectionMap_[size_t(oldSection)];
}

std::optional<IndexPath> BatchUpdate::newIndexPath(IndexPath old) const {
    auto ns = newSection(old.section);
    if (!ns || reloadedSections_.count(old.section)) return std::nullopt;
    // Asked before the map, where a moved item's old slot holds -1 and would look deleted.
    if (auto it = movedItems_.find(old); it != movedItems_.end()) return it->second;
    const auto& map = itemMap_[size_t(old.section)];
    if (!inRange(old.item, int(map.size())) || map[size_t(old.item)] < 0) return std::nullopt;
    return IndexPath{*ns, map[size_t(old.item)]};
}

bool BatchUpdate::isReloaded(IndexPath old) const {
    // Reloading a section counts as reloading each item in it.
    return reloadedItems_.count(old) || reloadedSections_.count(old.section);
}

bool BatchUpdate::isInserted(IndexPath path) const { return arrived_.count(path) > 0; }

}  // namespace ui
