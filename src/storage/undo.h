// Whole-file undo and redo of a working copy, one level deep. Beside the working copy W lie
// W.unt and W.uni (undo: the table and its index file) and W.ret and W.rei (redo); a snapshot
// exists when both of its files do. Every copy is complete before it takes its name (the working
// copy is never missing), deleting a missing file is no error.
//
// These functions do the file work only: they close the working table, move the files and open
// it again exclusively (century on, the order it had when the index file came back, first
// record). The window's frame is the caller's: ClearFilter and suspendDisplay before,
// resumeDisplay, UpdateMenuItems and ApplyFilter after. A restore whose copy fails raises EFile
// and leaves the working copy and the snapshots as they were; errors of reopening the table pass
// through to the calling command.
#pragma once

#include "dbf/table.h"

#include <QString>

namespace talver {

// Set by every undo snapshot to whether its window had unsaved changes at that moment.
extern bool UndoModifiedMark;

// A save makes the file the window's saved state: an undo snapshot taken before it no longer
// equals the file, so restoring it counts as a change.
void DropUnchangedMark();

QString UndoTableFile(const QString& workingCopy); // W.unt
QString UndoIndexFile(const QString& workingCopy); // W.uni
QString RedoTableFile(const QString& workingCopy); // W.ret
QString RedoIndexFile(const QString& workingCopy); // W.rei

// The one rule for the menus and the commands: a snapshot needs both of its files.
bool undoAvailable(const QString& workingCopy);
bool redoAvailable(const QString& workingCopy);

// Before a bulk change: drops both snapshots and copies the working copy and its index aside. A
// copy that fails leaves no undo snapshot and raises EFile: the change must not go ahead.
void TakeUndoSnapshot(dbf::Table& working, bool saved);
// Undo (keepRedo: the state it replaces becomes the redo snapshot); a stopped or failed bulk
// change calls it without, and the snapshot is then renamed into place (no room needed). Saved
// follows UndoModifiedMark. False when there was no snapshot to restore.
bool RestoreUndoSnapshot(dbf::Table& working, bool& saved, bool keepRedo);
// Redo (keepUndo: the state it replaces becomes the undo snapshot), also the check's correction.
// Without W.rei the working copy comes back without index file: the caller builds the tags.
// The undo copy sets UndoModifiedMark as TakeUndoSnapshot does. Saved becomes false. False when
// there was no redo table.
bool RestoreRedoSnapshot(dbf::Table& working, bool& saved, bool keepUndo);

// For a working copy left by a bulk command cut short (not open): its undo snapshot renamed over
// it, the table as it was before the command. False when there is no snapshot table; raises
// EFile when the rename fails, the copy then as it was.
bool PutBackInterruptedChange(const QString& workingCopy);

} // namespace talver
