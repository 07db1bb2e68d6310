// The commands of talver-cli, callable from tests without a process.
#pragma once

#include <QStringList>
#include <cstdio>

namespace talver::cli {

// Exit status: 0 success, 1 findings (check), 2 failure with a message on `err`.
int run(const QStringList& args, FILE* out, FILE* err);

} // namespace talver::cli
