// Print templates in Тальвер's own text format, and filling their named values.
//
// A template is a text file: a "[Template]" section of "Key=Value" lines first, then the parts
// "[PageHeader]", "[Title]", "[Columns]", "[Totals]", "[Summary]" and "[PageFooter]" in any
// order. Every part but "[Columns]" and "[Totals]" is Qt rich text (a subset of HTML) in which
// "[Name]" stands for a named value; "[PAGE#]" is the page number, "[PAGES#]" the number of
// pages. "[Columns]" has one line per table column: "title | number | width in % | left, center
// or right | value" (without the number the columns are numbered 1, 2, ...), the title again
// rich text, the value text with "[Name]" fields of the data row. "[Totals]" is one line, the
// last row of the table: one plain text per column, "<" joining a column to the cell on its
// left. Lines starting with ";" are comments.
#pragma once

#include <QList>
#include <QMarginsF>
#include <QString>
#include <QStringList>
#include <functional>

namespace talver {

inline const QString kPortraitTemplate = QStringLiteral("Portrait.frf");
inline const QString kLandscapeTemplate = QStringLiteral("Landscap.frf");

struct TemplateColumn {
    QString title;
    QString number;   // printed in the number row
    double width = 0; // per cent of the page width
    enum class Align { Left, Center, Right } align = Align::Left;
    QString value;
};

struct PrintTemplate {
    bool loaded = false; // false: the empty report of a window with no template yet
    bool landscape = false;
    QString pageSize = QStringLiteral("A4");
    QMarginsF margins{10, 10, 10, 10}; // millimetres
    QString font = QStringLiteral("DejaVu Sans");
    double fontSize = 8;    // points
    bool numberRow = false; // a header row with the column numbers under the titles
    QString pageHeader, title, summary, pageFooter;
    QList<TemplateColumn> columns;
    QStringList totals; // the totals row's cells, one per column; empty: no totals row
};

inline const QString kJoinedCell = QStringLiteral("<");

// False with a reason when the text is not a template of our format.
bool ParseTemplate(const QString& text, PrintTemplate& out, QString& reason);

// The files a template of that name is taken from, first to last: the copy in the program folder
// (or the installed data folder), then the one built into the program.
QStringList TemplateFiles(const QString& name);

enum class TemplateLoad { Loaded, Missing, Invalid };
// Reads a template file; `reason` says why an existing file is not one of ours.
TemplateLoad LoadTemplate(const QString& file, PrintTemplate& out, QString& reason);

// Every "[Name]" replaced by `lookup(Name)`; with `html` the values are escaped for rich text.
// Names `keep` answers true for stay as they are.
QString FillNames(const QString& text, const std::function<QString(const QString&)>& lookup,
                  bool html, const std::function<bool(const QString&)>& keep = {});

// The value text of a column cut into literal pieces and names, for filling many rows fast.
struct CellPiece {
    QString text;
    bool isName = false;
};
QList<CellPiece> SplitNames(const QString& text);

} // namespace talver
