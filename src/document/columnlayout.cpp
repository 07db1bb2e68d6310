#include "document/columnlayout.h"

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

} // namespace talver
