/*
 * Keeps one title for the whole process in a function-local static, built on first use.
 */
#include "core/apptitle.h"

namespace talver {
namespace {

QString& title() {
    static QString value = QStringLiteral("Тальвер");
    return value;
}

} // namespace

QString ApplicationTitle() {
    return title();
}

void SetApplicationTitle(const QString& value) {
    title() = value;
}

} // namespace talver
