// The one boundary between DBF bytes (Windows-1251) and QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace talver {

QString fromDbf(std::string_view bytes);
// Characters that Windows-1251 cannot hold become "?".
std::string toDbf(const QString& text);
// Trimmed of the blanks a DBF field is padded with.
QString fromDbfTrimmed(std::string_view bytes);
// The bytes as UTF-8 appended to `out`: fromDbf(bytes).toUtf8() without the QString between.
void appendDbfAsUtf8(std::string& out, std::string_view bytes);

} // namespace talver
