/*
 * Turns template text into a PrintTemplate and fills the "[Name]" fields that its texts hold.
 * LoadTemplate checks a file's size and encoding and passes the text to ParseTemplate, which
 * gathers lines under the current part header and hands each finished part to its own parser. The
 * parsers write into a local template, and the caller's copy is replaced only after the last check
 * has passed. SplitNames is the one scanner for bracketed names; FillNames puts its pieces
 * together again with the values.
 */
#include "report/printtemplate.h"

#include "core/folders.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace talver {
namespace {

const QString kFormat = QStringLiteral("Talver 1");

// `name` is filled for a line in brackets even when the answer is false, so callers use it only
// after true. A line such as "[Other]" is no header and stays in the body of its part, which lets
// rich text hold a named value on a line of its own.
bool isPart(const QString& line, QString& name) {
    static const QStringList parts = {QStringLiteral("Template"),  QStringLiteral("PageHeader"),
                                      QStringLiteral("Title"),     QStringLiteral("Columns"),
                                      QStringLiteral("Totals"),    QStringLiteral("Summary"),
                                      QStringLiteral("PageFooter")};
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']'))) return false;
    name = t.mid(1, t.size() - 2);
    return parts.contains(name);
}

// Keys may come in any order, a repeated key overrides the earlier one, and a key left out keeps
// the default from PrintTemplate. The Format line is the only one required.
bool parseSettings(const QStringList& lines, PrintTemplate& t, QString& reason) {
    bool format = false;
    for (const QString& line : lines) {
        const QString l = line.trimmed();
        if (l.isEmpty()) continue;
        // The first "=" divides the line, so a value may itself contain "=".
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        if (eq < 0) {
            reason = QCoreApplication::translate("PrintTemplate", "строка без \"=\": %1").arg(l);
            return false;
        }
        const QString key = l.left(eq).trimmed(), value = l.mid(eq + 1).trimmed();
        bool ok = true;
        if (key == QLatin1String("Format")) {
            // Another format does not fail here: `format` stays false and the check after the loop
            // reports it. With several Format lines the last one decides.
            format = value == kFormat;
        } else if (key == QLatin1String("Orientation")) {
            ok = value == QLatin1String("Portrait") || value == QLatin1String("Landscape");
            t.landscape = value == QLatin1String("Landscape");
        } else if (key == QLatin1String("Page")) {
            ok = value == QLatin1String("A4") || value == QLatin1String("A3");
            t.pageSize = value;
        } else if (key == QLatin1String("Margins")) {
            const QStringList m = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            double v[4] = {};
            ok = m.size() == 4;
            // Stops at the first bad number. Each margin must be from 0 to 50, and QMarginsF takes
            // them as left, top, right, bottom: "20 10 5 15" gives 20 on the left and 15 at the
            // bottom.
            for (int i = 0; ok && i < 4; ++i) {
                v[i] = m[i].toDouble(&ok);
                ok = ok && v[i] >= 0 && v[i] <= 50;
            }
            if (ok) t.margins = QMarginsF(v[0], v[1], v[2], v[3]);
        } else if (key == QLatin1String("Font")) {
            t.font = value;
        } else if (key == QLatin1String("FontSize")) {
            t.fontSize = value.toDouble(&ok);
            ok = ok && t.fontSize >= 4 && t.fontSize <= 24;
        } else if (key == QLatin1String("NumberRow")) {
            ok = value == QLatin1String("0") || value == QLatin1String("1");
            t.numberRow = value == QLatin1String("1");
        } else {
            // An unknown key rejects the template, so a misspelt one is reported with its line
            // instead of being ignored.
            ok = false;
        }
        if (!ok) {
            reason = QCoreApplication::translate("PrintTemplate", "неверное значение: %1").arg(l);
            return false;
        }
    }
    if (!format)
        reason =
            QCoreApplication::translate("PrintTemplate", "нет строки \"Format=%1\"").arg(kFormat);
    return format;
}

bool parseColumns(const QStringList& lines, PrintTemplate& t, QString& reason) {
    double total = 0;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        QStringList p = line.split(QLatin1Char('|'));
        bool ok = p.size() == 4 || p.size() == 5;
        TemplateColumn c;
        if (ok) {
            c.title = p.takeFirst().trimmed();
            // With the title taken off, four cells left mean that a number was given and three
            // that it was not. A missing number is the column's place in the list: with two
            // columns already stored the next gets "3".
            c.number =
                p.size() == 4 ? p.takeFirst().trimmed() : QString::number(t.columns.size() + 1);
            // From here both forms of the line are alike: width, alignment and value are p[0],
            // p[1] and p[2].
            c.width = p[0].trimmed().toDouble(&ok);
            ok = ok && c.width > 0;
            const QString align = p[1].trimmed();
            // Left is the default of TemplateColumn, so the last branch only checks the word; an
            // unknown alignment rejects the column.
            if (align == QLatin1String("right"))
                c.align = TemplateColumn::Align::Right;
            else if (align == QLatin1String("center"))
                c.align = TemplateColumn::Align::Center;
            else
                ok = ok && align == QLatin1String("left");
            c.value = p[2].trimmed();
        }
        if (!ok) {
            reason = QCoreApplication::translate("PrintTemplate", "неверный столбец: %1")
                         .arg(line.trimmed());
            return false;
        }
        total += c.width;
        t.columns << c;
    }
    // Widths may add up to 100.5: three columns of 33.4 make 100.2 and pass, while a sum of 101 is
    // refused.
    if (t.columns.isEmpty() || total > 100.5) {
        reason =
            QCoreApplication::translate("PrintTemplate", "столбцы не заданы или шире страницы");
        return false;
    }
    return true;
}

// Splitting a line gives at least one cell, so a non-empty `totals` means that a line was already
// taken. The number of cells is not checked here, because [Totals] may come before [Columns];
// ParseTemplate compares them at the end.
bool parseTotals(const QStringList& lines, PrintTemplate& t, QString& reason) {
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        if (!t.totals.isEmpty()) {
            reason = QCoreApplication::translate("PrintTemplate",
                                                 "в части [Totals] больше одной строки");
            return false;
        }
        for (const QString& cell : line.split(QLatin1Char('|'))) t.totals << cell.trimmed();
    }
    return true;
}

} // namespace

bool ParseTemplate(const QString& text, PrintTemplate& out, QString& reason) {
    PrintTemplate t;
    QString part;
    QStringList body;
    bool sawSettings = false;
    // Handles the part gathered so far. It runs at each new header and once more after the last
    // line; before the first header there is no part and it does nothing.
    const auto finish = [&]() -> bool {
        if (part.isEmpty()) return true;
        if (part == QLatin1String("Template")) {
            sawSettings = true;
            return parseSettings(body, t, reason);
        }
        if (part == QLatin1String("Columns")) return parseColumns(body, t, reason);
        if (part == QLatin1String("Totals")) return parseTotals(body, t, reason);
        const QString html = body.join(QLatin1Char('\n')).trimmed();
        if (part == QLatin1String("PageHeader")) t.pageHeader = html;
        if (part == QLatin1String("Title")) t.title = html;
        if (part == QLatin1String("Summary")) t.summary = html;
        if (part == QLatin1String("PageFooter")) t.pageFooter = html;
        return true;
    };
    // Windows line ends are reduced to "\n" first, so no "\r" is left inside the rich text. The
    // copy is needed because replace() changes the string it is called on.
    const QStringList lines =
        QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // Only a ";" in the very first position makes a comment; after a blank it is ordinary
        // text. The rule holds inside rich text too.
        if (line.startsWith(QLatin1Char(';'))) continue;
        QString name;
        if (isPart(line, name)) {
            // Must come before the check below: closing the [Template] part is what sets
            // `sawSettings`, so the header that follows it is accepted.
            if (!finish()) return false;
            if (!sawSettings && name != QLatin1String("Template")) {
                reason =
                    QCoreApplication::translate("PrintTemplate", "файл не начинается с [Template]");
                return false;
            }
            part = name;
            body.clear();
        } else if (part.isEmpty()) {
            if (!line.trimmed().isEmpty()) {
                reason =
                    QCoreApplication::translate("PrintTemplate", "файл не начинается с [Template]");
                return false;
            }
        } else {
            body << line;
        }
    }
    if (!finish()) return false;
    // Reached without settings only when the text had no part header at all, for instance when it
    // is empty.
    if (!sawSettings) {
        reason = QCoreApplication::translate("PrintTemplate", "файл не начинается с [Template]");
        return false;
    }
    if (t.columns.isEmpty()) {
        reason = QCoreApplication::translate("PrintTemplate", "нет части [Columns]");
        return false;
    }
    // "<" joins a cell to its left neighbour, so it cannot stand first. With three columns "A|<|B"
    // fits, while "A|B" has a cell too few.
    if (!t.totals.isEmpty() &&
        (t.totals.size() != t.columns.size() || t.totals.first() == kJoinedCell)) {
        reason = QCoreApplication::translate("PrintTemplate",
                                             "в строке [Totals] не по одной ячейке на столбец");
        return false;
    }
    t.loaded = true;
    out = t;
    return true;
}

QStringList TemplateFiles(const QString& name) {
    return {ProgramFile(name), QStringLiteral(":/templates/") + name};
}

// Missing leaves `out` and `reason` as they were, so a caller can go on to the next name from
// TemplateFiles. Invalid sets `reason` and also leaves `out` unchanged.
TemplateLoad LoadTemplate(const QString& file, PrintTemplate& out, QString& reason) {
    if (!QFileInfo(file).isFile()) return TemplateLoad::Missing;
    QFile f(file);
    // A file of exactly 1 MiB (1048576 bytes) is still read; a larger one gets the same message as
    // one that cannot be opened.
    if (!f.open(QIODevice::ReadOnly) || f.size() > (1 << 20)) {
        reason = QCoreApplication::translate("PrintTemplate", "файл не читается");
        return TemplateLoad::Invalid;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Storing into a QString makes the decoding happen here, since the decoder's call gives a
    // deferred result; with `auto` hasError() would be asked too early.
    const QString text = utf8(f.readAll());
    if (utf8.hasError()) {
        reason = QCoreApplication::translate("PrintTemplate", "текст не в кодировке UTF-8");
        return TemplateLoad::Invalid;
    }
    return ParseTemplate(text, out, reason) ? TemplateLoad::Loaded : TemplateLoad::Invalid;
}

// Joined in order, the pieces give the text back, except that names have lost their brackets. "Sum
// [A] of [B" becomes "Sum ", the name A and the text " of [B", because an unclosed bracket is
// literal.
QList<CellPiece> SplitNames(const QString& text) {
    QList<CellPiece> pieces;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        const qsizetype nested = open < 0 ? -1 : text.indexOf(QLatin1Char('['), open + 1);
        if (open < 0 || close < 0) break;
        // In "a[b[C]" the second "[" comes before the "]", so "a[b" is text and the scan restarts
        // at the second bracket, which gives the name C. `nested` lies after `from`, so the loop
        // moves on.
        if (nested >= 0 && nested < close) { // "[" without its name: plain text
            pieces.append({text.mid(from, nested - from), false});
            from = nested;
            continue;
        }
        if (open > from) pieces.append({text.mid(from, open - from), false});
        const QString name = text.mid(open + 1, close - open - 1);
        if (name.isEmpty())
            pieces.append({QStringLiteral("[]"), false});
        else
            pieces.append({name, true});
        from = close + 1;
    }
    if (from < text.size()) pieces.append({text.mid(from), false});
    return pieces;
}

// `keep` is asked before `lookup`, and a kept name gets its brackets back so that a later pass can
// fill it. Only values are escaped, as the literal pieces are the template's own markup. Values
// are not scanned again: brackets inside one stay as text.
QString FillNames(const QString& text, const std::function<QString(const QString&)>& lookup,
                  bool html, const std::function<bool(const QString&)>& keep) {
    QString out;
    for (const CellPiece& p : SplitNames(text)) {
        if (!p.isName)
            out += p.text;
        else if (keep && keep(p.text))
            out += QLatin1Char('[') + p.text + QLatin1Char(']');
        else
            out += html ? lookup(p.text).toHtmlEscaped() : lookup(p.text);
    }
    return out;
}

} // namespace talver
