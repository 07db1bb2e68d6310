// The file calls of a program, seen and failed by the tests: the hooks of savekill_hooks.cpp,
// linked into a test program or loaded into a real one (LD_PRELOAD, set through the environment:
// TALVER_WATCH_FOLDER, TALVER_WATCH_LOG, TALVER_WATCH_FAIL as "KIND:ERRNO").
#pragma once

extern "C" {

// From now on the calls on files in `folder` (a canonical path; null: none) are written to the
// file `log`, one a line, with names relative to the folder:
//   "write NAME"        write or pwrite (one line for a run of them on the same file)
//   "fsync NAME"        fsync or fdatasync of a file; "fsync ." of the folder itself
//   "rename FROM TO"    a rename onto a name in the folder
//   "link FROM TO"      a link made in the folder (FROM "#N" for a file made without a name)
// and the first call of `failKind` ("write", "fsync", "rename"; null: none) on a file in the
// folder fails with `error`.
void talverWatchFileCalls(const char* folder, const char* log, const char* failKind, int error);
}
