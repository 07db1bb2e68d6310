/*
 * Turns the filled-in parts of a TChildFilter into one condition text, joined with " .and. ";
 * values go in exactly as they stand, so they must already be valid in an expression.
 */
#include "document/childfilter.h"

namespace talver {

namespace {

// Cuts before trimming, so leading blanks use up the length: " 12" cut to 2 gives "1".
QString code(const QString& text, int length) {
    return text.left(length).trimmed();
}

void appendRange(QString& s, const char* field, const QString& low, const QString& high) {
    const QString name = QString::fromLatin1(field);
    QString part;
    if (!low.isEmpty()) part = QStringLiteral("(") + name + QStringLiteral(" >=") + low + u')';
    if (!high.isEmpty()) {
        if (!part.isEmpty()) part += QStringLiteral(" .and. ");
        part += QStringLiteral("(") + name + QStringLiteral(" <=") + high + u')';
    }
    // An empty range must leave before the joiner is added, or the text would end in a dangling "
    // .and. ".
    if (part.isEmpty()) return;
    if (!s.isEmpty()) s += QStringLiteral(" .and. ");
    s += part;
}

void appendCode(QString& s, const char* field, const QString& value) {
    if (value.isEmpty()) return;
    if (!s.isEmpty()) s += QStringLiteral(" .and. ");
    s += QStringLiteral("(") + QString::fromLatin1(field) + QStringLiteral(" = ") + value + u')';
}

} // namespace

// True exactly when BuildFilterText returns an empty text: it tests the same values with the same
// code lengths, so change both together.
bool conditionsAllEmpty(const TChildFilter& f) {
    return f.DoxSN.isEmpty() && f.DoxPN.isEmpty() && f.TaxSN.isEmpty() && f.TaxPN.isEmpty() &&
           f.DoxSP.isEmpty() && f.DoxPP.isEmpty() && f.TaxSP.isEmpty() && f.TaxPP.isEmpty() &&
           code(f.Ozn, 2).isEmpty() && code(f.Lgt, 2).isEmpty() && code(f.Dl, 1).isEmpty();
}

QString BuildFilterText(const TChildFilter& f) {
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
