// The grid's columns: for each of the 17 report fields its title, width and position.
#pragma once

#include <QString>
#include <QVector>

namespace talver {

struct ColumnInfo {
    QString FieldName;
    QString Title;
    int Width = 0; // in characters
    int Index = 0; // position from 0; -1 hidden
};
using ColumnLayout = QVector<ColumnInfo>;

// The built-in layout, one entry per field in the table's field order.
const ColumnLayout& StandardColumnLayout();

// The shown entries in display order: ascending Index, equal Index in entry order.
ColumnLayout shownColumns(const ColumnLayout& layout);

} // namespace talver
