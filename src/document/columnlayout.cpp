/*
 * Converts between the settings file's "DataColumnN" sections, the grid's column layout and the
 * column dialog's two title lists. Reading starts from the built-in table, overlays the values
 * found and passes the result through mend, so callers get known fields. Index decides both
 * whether and where a column is shown, while titles are the key that ties the dialog's lists back
 * to entries. ColumnSetup holds the layout with both lists; the lists are derived copies, and
 * loading a layout leaves them as they were until RefreshColumnLists runs.
 */
#include "document/columnlayout.h"

#include "core/settings.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <iterator>

namespace talver {

namespace {

// The titles are kept in the settings file in this, the source language, and shown translated.
struct StandardColumn {
    const char* field;
    const char* title;
    int width, index;
};
// The row number here is the entry number and so the default for the section of the same number;
// the last value is the display position. PERIOD, for one, is entry 1 but stands at position 12.
const StandardColumn kStandard[] = {
    {"NP", QT_TRANSLATE_NOOP("ColumnLayout", "№"), 6, 0},
    {"PERIOD", QT_TRANSLATE_NOOP("ColumnLayout", "Кв."), 4, 12},
    {"RIK", QT_TRANSLATE_NOOP("ColumnLayout", "Год"), 5, 13},
    {"KOD", QT_TRANSLATE_NOOP("ColumnLayout", "ЕГРПОУ"), 10, 15},
    {"TYP", QT_TRANSLATE_NOOP("ColumnLayout", "Тип"), 4, 14},
    {"TABN", QT_TRANSLATE_NOOP("ColumnLayout", "Таб. номер"), 10, 10},
    {"TIN", QT_TRANSLATE_NOOP("ColumnLayout", "Иден. код"), 10, 1},
    {"FULLNAME", QT_TRANSLATE_NOOP("ColumnLayout", "Фамилия И.О."), 20, 11},
    {"S_NAR", QT_TRANSLATE_NOOP("ColumnLayout", "Доход (Н)"), 12, 2},
    {"S_DOX", QT_TRANSLATE_NOOP("ColumnLayout", "Доход (В)"), 12, 3},
    {"S_TAXN", QT_TRANSLATE_NOOP("ColumnLayout", "Налог (Н)"), 12, 4},
    {"S_TAXP", QT_TRANSLATE_NOOP("ColumnLayout", "Налог (П)"), 12, 5},
    {"OZN_DOX", QT_TRANSLATE_NOOP("ColumnLayout", "Вид дохода"), 10, 6},
    {"D_PRIYN", QT_TRANSLATE_NOOP("ColumnLayout", "Принят"), 12, 7},
    {"D_ZVILN", QT_TRANSLATE_NOOP("ColumnLayout", "Уволен"), 12, 8},
    {"OZN_PILG", QT_TRANSLATE_NOOP("ColumnLayout", "Льготы"), 8, 9},
    {"OZNAKA", QT_TRANSLATE_NOOP("ColumnLayout", "Удален"), 6, 16},
};

QString shownTitle(const StandardColumn& c) {
    return QCoreApplication::translate("ColumnLayout", c.title);
}

// Ignores case and outer spaces, so " tin " gives 6; an unknown name gives -1, which callers must
// test before using it as an index.
int standardEntryOf(const QString& fieldName) {
    const QString name = fieldName.trimmed();
    for (int i = 0; i < int(std::size(kStandard)); ++i)
        if (name.compare(QLatin1String(kStandard[i].field), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace

ColumnLayout StandardColumnLayout(ColumnTitles titles) {
    ColumnLayout layout;
    layout.reserve(qsizetype(std::size(kStandard)));
    for (const StandardColumn& c : kStandard)
        layout.push_back(
            {QLatin1String(c.field),
             titles == ColumnTitles::Source ? QString::fromUtf8(c.title) : shownTitle(c), c.width,
             c.index});
    return layout;
}

ColumnLayout shownColumns(const ColumnLayout& layout) {
    ColumnLayout shown;
    for (const ColumnInfo& c : layout)
        if (c.Index != -1) shown.push_back(c);
    std::stable_sort(shown.begin(), shown.end(),
                     [](const ColumnInfo& a, const ColumnInfo& b) { return a.Index < b.Index; });
    return shown;
}

namespace {

QString section(int n) {
    return QStringLiteral("DataColumn") + QString::number(n);
}

const QString kFieldName = QStringLiteral("FieldName");
const QString kTitle = QStringLiteral("Title");
const QString kWidth = QStringLiteral("Width");
const QString kIndex = QStringLiteral("Index");

// A standard title is written in the source language, whatever language shows it.
QString storedTitle(const ColumnInfo& c) {
    const int s = standardEntryOf(c.FieldName);
    // A title that matches the translation in force is stored as its source text, which lets
    // ReadColumnLayout translate it again under another language. A title of the user's own
    // matches nothing and is stored as it is.
    if (s >= 0 && c.Title == shownTitle(kStandard[s])) return QString::fromUtf8(kStandard[s].title);
    return c.Title;
}

// Each report field once, distinct non-empty titles, sane widths, at least one shown column.
void mend(ColumnLayout& layout) {
    const ColumnLayout standard = StandardColumnLayout();
    QVector<bool> used(standard.size(), false);
    QVector<int> bad;
    // The first entry to name a field claims it; unknown and repeated names are set aside until
    // all claims are known.
    for (int n = 0; n < layout.size(); ++n) {
        const int s = standardEntryOf(layout[n].FieldName);
        if (s < 0 || used[s]) {
            bad << n;
            continue;
        }
        used[s] = true;
        layout[n].FieldName = standard[s].FieldName;
        // Widths 1 to 255 are kept, so 0 or 300 falls back to the field's standard width. An Index
        // of -1 is valid and means hidden.
        if (layout[n].Width < 1 || layout[n].Width > 255) layout[n].Width = standard[s].Width;
        if (layout[n].Index < -1) layout[n].Index = standard[s].Index;
    }
    int next = 0;
    // Entries set aside take the unclaimed fields in table order. If sections 3 and 6 both name
    // TIN, entry 3 keeps it and entry 6 becomes KOD with its standard title, width and position.
    // The search ends inside the table because the layout read has as many entries as the table.
    for (int n : bad) {
        while (used[next]) ++next;
        used[next] = true;
        layout[n] = standard[next];
    }
    for (int n = 0; n < layout.size(); ++n) {
        ColumnInfo& c = layout[n];
        auto taken = [&](const QString& title) {
            for (int k = 0; k < n; ++k)
                if (layout[k].Title == title) return true;
            return false;
        };
        // Only earlier entries count as holders of a title, so the first of two equal titles
        // stays. The later one gets its field's standard title and, if that is taken as well, the
        // field name.
        if (c.Title.trimmed().isEmpty() || taken(c.Title))
            c.Title = standard[standardEntryOf(c.FieldName)].Title;
        if (taken(c.Title)) c.Title = c.FieldName;
    }
    if (shownColumns(layout).isEmpty()) layout = standard;
}

} // namespace

ColumnLayout ReadColumnLayout(const QString& settingsFile, bool* oldLayout) {
    const ColumnLayout standard = StandardColumnLayout();
    if (oldLayout) *oldLayout = false;
    if (settingsFile.isEmpty()) return standard;
    const QSettings ini(SettingsPath(settingsFile), SettingsFormat()); // read once, not once a key
    // One S_TAX in any section is enough to discard the whole stored layout, so this check comes
    // before any value is used.
    for (int n = 0; n < standard.size(); ++n)
        if (readString(ini, section(n), kFieldName)
                .trimmed()
                .compare(QLatin1String("S_TAX"), Qt::CaseInsensitive) == 0) {
            if (oldLayout) *oldLayout = true;
            return standard;
        }
    ColumnLayout layout = standard;
    for (int n = 0; n < standard.size(); ++n) {
        ColumnInfo& c = layout[n];
        const QString s = section(n);
        // Defaults go by section number, not by the field the section names: a section without a
        // width gets the width of the standard entry n.
        c.FieldName = readString(ini, s, kFieldName, standard[n].FieldName);
        c.Title = readString(ini, s, kTitle, standard[n].Title);
        c.Width = readInt(ini, s, kWidth, standard[n].Width);
        c.Index = readInt(ini, s, kIndex, standard[n].Index);
        // A standard title kept in the source language is shown in the language in force.
        const int e = standardEntryOf(c.FieldName);
        if (e >= 0 && c.Title == QString::fromUtf8(kStandard[e].title)) c.Title = standard[e].Title;
    }
    mend(layout);
    return layout;
}

void WriteColumnLayout(const QString& settingsFile, const ColumnLayout& layout) {
    if (settingsFile.isEmpty()) return;
    // One rewrite of the file for the whole layout.
    QSettings ini(SettingsPath(settingsFile), SettingsFormat());
    for (int n = 0; n < layout.size(); ++n) {
        ini.beginGroup(section(n));
        ini.setValue(kFieldName, layout[n].FieldName);
        ini.setValue(kTitle, storedTitle(layout[n]));
        ini.setValue(kWidth, layout[n].Width);
        ini.setValue(kIndex, layout[n].Index);
        ini.endGroup();
    }
}

QStringList availableTitles(const ColumnLayout& layout) {
    QStringList titles;
    for (const ColumnInfo& c : layout)
        if (c.Index == -1) titles << c.Title;
    return titles;
}

QStringList shownTitles(const ColumnLayout& layout) {
    ColumnLayout shown;
    for (const ColumnInfo& c : layout)
        if (c.Index != -1) shown << c;
    std::sort(shown.begin(), shown.end(), [](const ColumnInfo& a, const ColumnInfo& b) {
        return a.Index != b.Index ? a.Index < b.Index : a.Title < b.Title;
    });
    QStringList titles;
    for (const ColumnInfo& c : shown) titles << c.Title;
    return titles;
}

// The list {"Год", "Тип"} gives RIK Index 0 and TYP Index 1, and leaves the other entries at -1.
void showTitles(ColumnLayout& layout, const QStringList& shown) {
    for (ColumnInfo& c : layout) c.Index = -1;
    for (int i = 0; i < shown.size(); ++i)
        for (ColumnInfo& c : layout)
            if (c.Title == shown[i]) {
                c.Index = i;
                break;
            }
}

ColumnLayout capturedLayout(const QVector<WindowColumn>& columnsInOrder) {
    ColumnLayout layout;
    for (int p = 0; p < columnsInOrder.size(); ++p) {
        const WindowColumn& w = columnsInOrder[p];
        // A hidden column still uses up its position: shown, hidden, shown gives 0, -1, 2. The gap
        // does no harm, since the shown entries are sorted by Index.
        layout.push_back({w.fieldName, w.title, w.width, w.shown ? p : -1});
    }
    return layout;
}

bool ColumnSetup::LoadColumnLayout() {
    bool old = false;
    layout = ReadColumnLayout(settingsFile, &old);
    return old;
}

void ColumnSetup::SaveColumnLayout() const {
    WriteColumnLayout(settingsFile, layout);
}

void ColumnSetup::ResetColumnLayout() {
    layout = StandardColumnLayout();
    RefreshColumnLists();
}

void ColumnSetup::RefreshColumnLists() {
    available = availableTitles(layout);
    shown = shownTitles(layout);
}

void ColumnSetup::CaptureColumnLayout(const QVector<WindowColumn>& columnsInOrder) {
    // Without columns there is nothing to capture: the layout and the file stay, but the lists are
    // still rebuilt.
    if (!columnsInOrder.isEmpty()) {
        layout = capturedLayout(columnsInOrder);
        SaveColumnLayout();
    }
    RefreshColumnLists();
}

void ColumnSetup::AcceptShownTitles(const QStringList& shownList) {
    showTitles(layout, shownList);
    SaveColumnLayout();
}

} // namespace talver
