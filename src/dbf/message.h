// The engine's messages for the user: a translated text whose %1..%9 are filled in with bytes
// as they are (paths and expressions may hold any bytes, which a QString would not keep).
#pragma once

#include <QString>

#include <initializer_list>
#include <string>
#include <string_view>

namespace dbf {

std::string message(const QString& text, std::initializer_list<std::string_view> args = {});

} // namespace dbf
