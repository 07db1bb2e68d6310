// talver-cli check and fix: the program's check, correction and saving, without a window.
#pragma once

#include "core/progress.h"
#include "dbf/table.h"
#include "reference/reftables.h"
#include "reference/requisites.h"
#include "storage/layouts.h"

#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace talver::cli {

// The program's reference tables, read from copies so that a running program keeps its own
// and nothing in the program folder changes; a missing or mismatched table counts as empty.
// The requisites are those of the program folder's settings file.
class Workspace {
public:
    Workspace();

    QTemporaryDir dir;
    ReferenceTables refs;
    Requisites requisites;
    Progress progress;
};

// Loads a report (an old-layout one converted as the open command does with its default boxes)
// into a new working copy `data` in the workspace, with its tags. Raises ProgramError with the
// text the program would show.
TagOrders LoadWorkingCopy(Workspace& ws, const QString& file, const QString& tag, dbf::Table& data);

int check(const QStringList& files, FILE* out, FILE* err);
int fix(const QString& file, const QString& output, bool force, FILE* out, FILE* err);

} // namespace talver::cli
