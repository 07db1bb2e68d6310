// The application title ("Тальвер", then the company name, " - " and "Тальвер"): the caption of
// the general error message and of a message box without a caption of its own.
#pragma once

#include <QString>

namespace talver {

// Kept apart from QGuiApplication::applicationDisplayName on purpose: once that is set, some
// platforms append it to every window title, and a box would no longer show its own caption.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

} // namespace talver
