// The enabled state of every menu command, derived from what the frame sees at one moment.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace talver {

struct MenuInputs {
    int openWindows = 0;           // document windows in the frame
    bool activeWindow = false;     // one of them is the active one
    bool activeHasRecord = false;  // the active window's table has at least one record
    bool someUnsaved = false;      // some open window has unsaved changes
    bool undoFiles = false;        // the active working copy's undo snapshot exists (undo.h)
    bool redoFiles = false;        // its redo snapshot exists
    int markedCount = 0;           // marked records of the active window
    bool bufferHasRecord = false;  // the record buffer holds a record
    bool clipboardHasText = false; // the clipboard offers text that is not empty
    bool previousPaste = false;    // Paste's state before this update
};

struct MenuState {
    bool undo = false, redo = false;
    bool save = false, saveAs = false, floppy = false, saveAll = false;
    bool close = false, closeAll = false, print = false;
    bool cut = false, copy = false, paste = false, del = false;
    bool find = false, findNext = false;
    bool gridCol = false, standart = false, saveTuning = false;
    bool check = false, select = false, appoint = false, add = false, exportList = false;
    bool importCsv = false, exportCsv = false;
    bool windowCascade = false, windowTile = false, windowArrange = false, windowMinimize = false;
};

MenuState computeMenuState(const MenuInputs& in);

// Every item whose state depends on the documents, by its action name ("mnFileSave"), with the
// state `s` gives it. The items of the marking submenu follow the submenu, so that their
// shortcuts do nothing without a window. Items not listed are always enabled.
QList<QPair<QString, bool>> menuItemStates(const MenuState& s);

} // namespace talver
