#pragma once
// The layout of a table view: the table header view, then full-width rows
// under each other, each section being its header, its rows and its footer.

#include "platform/ui/CollectionViewLayout.h"

namespace ui {

class TableLayout : public CollectionViewLayout {
public:
    void prepare() override;
};

}  // namespace ui
