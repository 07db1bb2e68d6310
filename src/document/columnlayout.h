// The grid's columns: for each of the 17 report fields its title, width and position, one
// layout for all document windows, kept in the settings file.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace talver {

struct ColumnInfo {
    QString FieldName;
    QString Title;
    int Width = 0; // in characters
    int Index = 0; // position from 0; -1 hidden
};
using ColumnLayout = QVector<ColumnInfo>;

// The built-in layout, one entry per field in the table's field order, its titles in the
// language in force or in the source language.
enum class ColumnTitles { Shown, Source };
ColumnLayout StandardColumnLayout(ColumnTitles titles = ColumnTitles::Shown);

// The shown entries in display order: ascending Index, equal Index in entry order.
ColumnLayout shownColumns(const ColumnLayout& layout);

// The sections "DataColumn0" to "DataColumn16". A file of the older layout (any FieldName
// "S_TAX") gives the standard layout and sets `oldLayout`. Missing or unreadable values take the
// standard ones; entries that name no report field or a field twice, empty or repeated titles,
// and a layout without a shown column are mended from the standard layout, so the result always
// holds each report field once under a distinct title.
ColumnLayout ReadColumnLayout(const QString& settingsFile, bool* oldLayout = nullptr);
void WriteColumnLayout(const QString& settingsFile, const ColumnLayout& layout);

// The column dialog's lists: the hidden titles in entry order, the shown ones in ascending
// Index (equal Index ordered by title).
QStringList availableTitles(const ColumnLayout& layout);
QStringList shownTitles(const ColumnLayout& layout);

// The dialog's OK: every entry hidden, then the first entry titled like the title at list
// position i gets Index i (unknown titles are skipped).
void showTitles(ColumnLayout& layout, const QStringList& shown);

// The layout of one window as it stands: its fields in column order, the shown ones numbered
// by position, the hidden ones -1.
struct WindowColumn {
    QString fieldName, title;
    int width = 0; // characters
    bool shown = true;
};
ColumnLayout capturedLayout(const QVector<WindowColumn>& columnsInOrder);

// The one layout of the program and the column dialog's two lists. With an empty file name
// nothing is read or written.
class ColumnSetup {
public:
    QString settingsFile;
    ColumnLayout layout = StandardColumnLayout();
    QStringList available, shown;

    // Read anew; true for an old-layout file (the layout is then the standard one).
    bool LoadColumnLayout();
    void SaveColumnLayout() const; // all 17 sections
    void ResetColumnLayout();      // the standard layout, in memory only; lists rebuilt
    void RefreshColumnLists();
    // The active window's columns become the layout, saved, lists rebuilt.
    void CaptureColumnLayout(const QVector<WindowColumn>& columnsInOrder);
    // The dialog's OK with its list "Отображаемые"; saved.
    void AcceptShownTitles(const QStringList& shownList);
};

} // namespace talver
