// What a document window needs of the main frame. The frame implements it; tests may too.
#pragma once

#include "document/columnlayout.h"

#include <QString>

class FilterDialog;

namespace dbf {
class Table;
}

namespace talver {

class Interaction;
class Progress;
class ReferenceTables;
struct Requisites;

class FrameServices {
public:
    virtual ~FrameServices() = default;
    virtual Interaction& ui() = 0;
    virtual Progress& progress() = 0;
    virtual Requisites& requisites() = 0;
    virtual ReferenceTables& referenceTables() = 0;
    virtual dbf::Table& recordBuffer() = 0;
    // Recomputes the enabled state of every command.
    virtual void UpdateMenuItems() = 0;
    // Runs a main-menu command by its item name ("mnEditDel"), if it is enabled.
    virtual bool runMenuCommand(const QString& itemName) = 0;
    virtual bool menuItemEnabled(const QString& itemName) const = 0;
    // The one column layout of all windows.
    virtual ColumnSetup& columnSetup() { return columnSetup_; }
    // The standard layout, applied to every open window.
    virtual void ResetColumnLayout() { columnSetup().ResetColumnLayout(); }
    // The filter dialog shared by all windows; without one a window makes its own.
    virtual FilterDialog* filterDialog() { return nullptr; }

protected:
    ColumnSetup columnSetup_;
};

} // namespace talver
