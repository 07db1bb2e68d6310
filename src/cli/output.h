// What the commands of talver-cli write: UTF-8 text, the program's messages on one screen.
#pragma once

#include <QString>
#include <cstdio>

namespace talver::cli {

void print(FILE* f, const QString& text);
// A message of the program as a terminal shows it: its "\n\r" breaks as plain ones, trimmed.
QString shownText(const QString& text);

// The messages several commands give, in the program's language.
QString inputNeverOverwritten(const QString& output);
QString outputExists(const QString& output);
// Says why on err and gives true when output may not be written: it is the input, or it is
// there and force is not given.
bool outputRefused(const QString& input, const QString& output, bool force, FILE* err);
QString tableOpenFailure(const QString& reason);
QString tableCreateFailure();

} // namespace talver::cli
