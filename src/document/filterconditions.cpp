/*
 * Checks the texts of a view filter and joins them into one xBase condition. A code is cut from
 * its list text in the same way for the check, the emptiness test and the condition, so all three
 * judge the same characters. Callers run FilterValueError first, since BuildFilterText inserts the
 * texts as they are.
 */
#include "document/filterconditions.h"

namespace talver {

namespace {

QString code(const QString& text, int length) {
    return text.left(length).trimmed();
}

// Either bound may be missing. With low 100 and no high the part is "(S_NAR >=100)"; with neither,
// s stays unchanged and gets no stray ".and.".
void appendRange(QString& s, const char* field, const QString& low, const QString& high) {
    const QString name = QString::fromLatin1(field);
    QString part;
    if (!low.isEmpty()) part = QStringLiteral("(") + name + QStringLiteral(" >=") + low + u')';
    if (!high.isEmpty()) {
        if (!part.isEmpty()) part += QStringLiteral(" .and. ");
        part += QStringLiteral("(") + name + QStringLiteral(" <=") + high + u')';
    }
    if (part.isEmpty()) return;
    if (!s.isEmpty()) s += QStringLiteral(" .and. ");
    s += part;
}

void appendCode(QString& s, const char* field, const QString& value) {
    if (value.isEmpty()) return;
    if (!s.isEmpty()) s += QStringLiteral(" .and. ");
    s += QStringLiteral("(") + QString::fromLatin1(field) + QStringLiteral(" = ") + value + u')';
}

bool isAmount(const QString& text) {
    int digits = 0, points = 0;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.')
            ++points;
        else
            return false;
    }
    // "5." passes, while a lone "." has no digit and fails. A minus sign is refused above.
    return digits > 0 && points <= 1;
}

bool isCode(const QString& code) {
    for (const QChar c : code)
        if (c < u'0' || c > u'9') return false;
    // An empty code passes, meaning that no condition is set.
    return true;
}

} // namespace

bool textsAllEmpty(const FilterConditions& f) {
    for (const QString* t : {&f.DoxSN, &f.DoxPN, &f.TaxSN, &f.TaxPN, &f.DoxSP, &f.DoxPP, &f.TaxSP,
                             &f.TaxPP, &f.Ozn, &f.Lgt, &f.Dl})
        if (!t->isEmpty()) return false;
    return true;
}

QString FilterValueError(const FilterConditions& f) {
    for (const QString* t :
         {&f.DoxSN, &f.DoxPN, &f.TaxSN, &f.TaxPN, &f.DoxSP, &f.DoxPP, &f.TaxSP, &f.TaxPP})
        if (!t->isEmpty() && !isAmount(*t)) return *t;
    // The cut code is tested but the full text returned, so the message can show what the user
    // sees in the field.
    if (!isCode(code(f.Ozn, 2))) return f.Ozn;
    if (!isCode(code(f.Lgt, 2))) return f.Lgt;
    if (!isCode(code(f.Dl, 1))) return f.Dl;
    return {};
}

bool conditionsAllEmpty(const FilterConditions& f) {
    // A list text whose first characters are blank counts as empty here, though textsAllEmpty sees
    // it as filled.
    return f.DoxSN.isEmpty() && f.DoxPN.isEmpty() && f.TaxSN.isEmpty() && f.TaxPN.isEmpty() &&
           f.DoxSP.isEmpty() && f.DoxPP.isEmpty() && f.TaxSP.isEmpty() && f.TaxPP.isEmpty() &&
           code(f.Ozn, 2).isEmpty() && code(f.Lgt, 2).isEmpty() && code(f.Dl, 1).isEmpty();
}

// DoxSN "100" and Ozn "1 - name" give "(S_NAR >=100) .and. (OZN_DOX = 1)".
QString BuildFilterText(const FilterConditions& f) {
    QString s;
    appendRange(s, "S_NAR", f.DoxSN, f.DoxPN);
    appendRange(s, "S_DOX", f.DoxSP, f.DoxPP);
    appendRange(s, "S_TAXN", f.TaxSN, f.TaxPN);
    appendRange(s, "S_TAXP", f.TaxSP, f.TaxPP);
    appendCode(s, "OZN_DOX", code(f.Ozn, 2));
    appendCode(s, "OZN_PILG", code(f.Lgt, 2));
    appendCode(s, "OZNAKA", code(f.Dl, 1));
    return s;
}

QString OnePersonFilterText(const QString& tin) {
    if (tin.isEmpty()) return QStringLiteral("EMPTY(TIN)");
    return QStringLiteral("TIN = \"") + tin + u'"';
}

} // namespace talver
