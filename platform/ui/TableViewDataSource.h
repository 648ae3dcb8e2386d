#pragma once
// What a table view asks for its rows, section titles and editing.

#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRows(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath path) = 0;
    // Empty: no title (and no header or footer unless the delegate gives a view).
    virtual std::string titleForHeader(TableView&, int) { return {}; }
    virtual std::string titleForFooter(TableView&, int) { return {}; }
    virtual bool canEditRow(TableView&, IndexPath) { return true; }
    // The user confirmed a delete or tapped an insert control.
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, IndexPath) {}
    virtual bool canMoveRow(TableView&, IndexPath) { return false; }
    // A row was dragged by its reorder control (the table already shows it there).
    virtual void moveRow(TableView&, IndexPath /*from*/, IndexPath /*to*/) {}
};

}  // namespace ui
