#include "core/interaction.h"

namespace talver {

QStringList dialogFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt shows the caption and reads the patterns from its brackets: the program's own
        // bracketed patterns give way to the ones that apply, so they stand there once.
        QString caption = parts[i].trimmed();
        const qsizetype open = caption.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && caption.endsWith(QLatin1Char(')'))) caption = caption.left(open).trimmed();
        result << caption + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

} // namespace talver
