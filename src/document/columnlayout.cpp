#include "document/columnlayout.h"

#include "core/settings.h"

#include <QSettings>

#include <algorithm>

namespace talver {

const ColumnLayout& StandardColumnLayout() {
    static const ColumnLayout layout = {
        {QStringLiteral("NP"), QStringLiteral("№"), 6, 0},
        {QStringLiteral("PERIOD"), QStringLiteral("Кв."), 4, 12},
        {QStringLiteral("RIK"), QStringLiteral("Год"), 5, 13},
        {QStringLiteral("KOD"), QStringLiteral("ЕГРПОУ"), 10, 15},
        {QStringLiteral("TYP"), QStringLiteral("Тип"), 4, 14},
        {QStringLiteral("TABN"), QStringLiteral("Таб. номер"), 10, 10},
        {QStringLiteral("TIN"), QStringLiteral("Иден. код"), 10, 1},
        {QStringLiteral("FULLNAME"), QStringLiteral("Фамилия И.О."), 20, 11},
        {QStringLiteral("S_NAR"), QStringLiteral("Доход (Н)"), 12, 2},
        {QStringLiteral("S_DOX"), QStringLiteral("Доход (В)"), 12, 3},
        {QStringLiteral("S_TAXN"), QStringLiteral("Налог (Н)"), 12, 4},
        {QStringLiteral("S_TAXP"), QStringLiteral("Налог (П)"), 12, 5},
        {QStringLiteral("OZN_DOX"), QStringLiteral("Вид дохода"), 10, 6},
        {QStringLiteral("D_PRIYN"), QStringLiteral("Принят"), 12, 7},
        {QStringLiteral("D_ZVILN"), QStringLiteral("Уволен"), 12, 8},
        {QStringLiteral("OZN_PILG"), QStringLiteral("Льготы"), 8, 9},
        {QStringLiteral("OZNAKA"), QStringLiteral("Удален"), 6, 16},
    };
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

int standardEntryOf(const QString& fieldName) {
    const ColumnLayout& standard = StandardColumnLayout();
    for (int i = 0; i < standard.size(); ++i)
        if (standard[i].FieldName.compare(fieldName.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Each report field once, distinct non-empty titles, sane widths, at least one shown column.
void mend(ColumnLayout& layout) {
    const ColumnLayout& standard = StandardColumnLayout();
    QVector<bool> used(standard.size(), false);
    QVector<int> bad;
    for (int n = 0; n < layout.size(); ++n) {
        const int s = standardEntryOf(layout[n].FieldName);
        if (s < 0 || used[s]) {
            bad << n;
            continue;
        }
        used[s] = true;
        layout[n].FieldName = standard[s].FieldName;
        if (layout[n].Width < 1 || layout[n].Width > 255) layout[n].Width = standard[s].Width;
        if (layout[n].Index < -1) layout[n].Index = standard[s].Index;
    }
    int next = 0;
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
        if (c.Title.trimmed().isEmpty() || taken(c.Title))
            c.Title = standard[standardEntryOf(c.FieldName)].Title;
        if (taken(c.Title)) c.Title = c.FieldName;
    }
    if (shownColumns(layout).isEmpty()) layout = standard;
}

} // namespace

ColumnLayout ReadColumnLayout(const QString& settingsFile, bool* oldLayout) {
    const ColumnLayout& standard = StandardColumnLayout();
    if (oldLayout) *oldLayout = false;
    if (settingsFile.isEmpty()) return standard;
    const QSettings ini(SettingsPath(settingsFile), SettingsFormat()); // read once, not once a key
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
        c.FieldName = readString(ini, s, kFieldName, standard[n].FieldName);
        c.Title = readString(ini, s, kTitle, standard[n].Title);
        c.Width = readInt(ini, s, kWidth, standard[n].Width);
        c.Index = readInt(ini, s, kIndex, standard[n].Index);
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
        ini.setValue(kTitle, layout[n].Title);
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
