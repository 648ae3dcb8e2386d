#pragma once
// Runs a kernel over bands of rows on the background pool. The calling
// thread works on bands too, so a call made from a pool thread never waits
// on a pool that is busy: at worst it does every band itself.

#include <functional>

namespace imaging {

// Calls body(y0, y1) for disjoint bands [y0, y1) covering [0, rows).
// Returns when every band is done. Small jobs run on the caller alone.
void parallelRows(int rows, const std::function<void(int, int)>& body, int minRowsPerBand = 16);

}  // namespace imaging
