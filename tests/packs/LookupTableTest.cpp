// The generator's lookup tables are read back by the app's own lookup
// filter: what the filter does with a table must be the look itself.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/imaging/LookupFilter.h"
#include "resources/packs/ColorLook.h"
#include "resources/packs/LookupTable.h"

using packs::LookupTable;
using packs::RGB;

namespace {

// The table as the lookup filter reads it.
std::vector<float> entriesOf(const LookupTable& table) {
    std::vector<float> entries = imaging::LookupFilter::tableFromPicture(*table.picture());
    EXPECT_FALSE(entries.empty());
    return entries;
}

// The lookup filter's answer for one colour.
RGB lookedUp(const std::vector<float>& entries, RGB c) {
    float px[4] = {float(c.r), float(c.g), float(c.b), 1.f};
    imaging::LookupFilter::lookupRow(entries.data(), 1.f, px, 1);
    return {px[0], px[1], px[2]};
}

void expectNear(RGB a, RGB b, double tolerance) {
    EXPECT_NEAR(a.r, b.r, tolerance);
    EXPECT_NEAR(a.g, b.g, tolerance);
    EXPECT_NEAR(a.b, b.b, tolerance);
}

// Colours on the table's grid (multiples of 1/63) with every channel different,
// so a table with red, green or blue swapped cannot pass.
const RGB kGridColours[] = {{5 / 63.0, 40 / 63.0, 17 / 63.0}, {60 / 63.0, 2 / 63.0, 33 / 63.0},
                            {21 / 63.0, 63 / 63.0, 50 / 63.0}, {0, 31 / 63.0, 63 / 63.0}};

TEST(LookupTable, TheIdentityLookLeavesColoursAsTheyAre) {
    auto identity = entriesOf(LookupTable([](RGB c) { return c; }));
    for (RGB c : kGridColours) expectNear(lookedUp(identity, c), c, 1.0 / 255);
    // Between grid points too: the filter interpolates.
    expectNear(lookedUp(identity, {0.123, 0.456, 0.789}), {0.123, 0.456, 0.789}, 1.5 / 255);
}

TEST(LookupTable, TheFilterGivesTheLookOfEachColour) {
    const auto looks = packs::colorPackLooks();
    for (const auto& look : looks) {
        SCOPED_TRACE(look.title);
        auto table = entriesOf(LookupTable(look.map));
        for (RGB c : kGridColours) expectNear(lookedUp(table, c), packs::looks::clamped(look.map(c)), 1.0 / 255);
    }
}

TEST(LookupTable, CellsFollowTheTileLayout) {
    const struct {
        int x, y;
        RGB stands;
    } cases[] = {
        {0, 0, {0, 0, 0}},
        {63, 0, {1, 0, 0}},
        {0, 63, {0, 1, 0}},
        {64, 0, {0, 0, 1 / 63.0}},
        {0, 64, {0, 0, 8 / 63.0}},
        {511, 511, {1, 1, 1}},
        {64 * 3 + 10, 64 * 5 + 20, {10 / 63.0, 20 / 63.0, 43 / 63.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        expectNear(LookupTable::cellColor(c.x, c.y), c.stands, 1e-9);
    }
}

}  // namespace
