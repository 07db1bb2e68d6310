/*
 * Turns a snapshot of the frame's state into enabled flags, and those flags into a list keyed by
 * action name. computeMenuState works only from its inputs and menuItemStates only from the flags,
 * so neither touches a window or a menu and both can be called at any time. The one piece of
 * history is the previous state of Paste, which the caller has to pass in with each update.
 */
#include "app/menustate.h"

namespace talver {

// Flags that need just an open window are set first; the branch at the end then settles those that
// depend on the active window.
MenuState computeMenuState(const MenuInputs& in) {
    MenuState s;
    const bool open = in.openWindows > 0;

    s.undo = s.redo = false;

    s.close = s.save = s.floppy = s.saveAs = s.closeAll = open;

    // Depends on all open windows, not only the active one: two windows with no unsaved changes
    // give false, and one change in either gives true.
    s.saveAll = open && in.someUnsaved;

    s.saveAs = s.print = s.find = s.findNext = s.add = open;
    s.gridCol = s.standart = s.saveTuning = open;
    s.windowCascade = s.windowTile = s.windowArrange = s.windowMinimize = open;

    s.check = in.activeWindow && in.activeHasRecord;
    s.importCsv = open && in.activeWindow;
    s.exportCsv = s.check;

    // Stands only when no window is active; the branch below replaces it otherwise.
    s.paste = in.previousPaste;
    if (open && in.activeWindow) {
        // Either source is enough, matching the paste command, which takes text or buffered
        // records.
        s.paste = in.bufferHasRecord || in.clipboardHasText;
        s.undo = in.undoFiles;
        s.redo = in.redoFiles;
        s.select = true;
        s.copy = s.cut = s.del = in.activeHasRecord;
        // Needs marked records, unlike copy, cut and delete, which fall back to the current cell
        // and so need only a record.
        s.appoint = s.exportList = in.markedCount > 0;
    } else {
        // Windows open but none of them active behaves like no window at all, apart from
        // Paste, which keeps its state in both cases.
        s.copy = s.cut = s.appoint = s.del = s.select = s.exportList = false;
    }
    return s;
}

// The names must match the action names exactly, as they are the only link to the menu. Several
// items share a flag: find previous follows findNext, and the marking items follow select. A new
// flag in MenuState has no effect until it gets a row here.
QList<QPair<QString, bool>> menuItemStates(const MenuState& s) {
    return {
        {QStringLiteral("mnFileSave"), s.save},
        {QStringLiteral("mnFileSaveAs"), s.saveAs},
        {QStringLiteral("mnFileFloppy"), s.floppy},
        {QStringLiteral("mnFileSaveAll"), s.saveAll},
        {QStringLiteral("mnFileClose"), s.close},
        {QStringLiteral("mnFileCloseAll"), s.closeAll},
        {QStringLiteral("mnFilePrint"), s.print},
        {QStringLiteral("mnFileImportCsv"), s.importCsv},
        {QStringLiteral("mnFileExportCsv"), s.exportCsv},
        {QStringLiteral("mnEditUndo"), s.undo},
        {QStringLiteral("mnEditRedo"), s.redo},
        {QStringLiteral("mnEditCut"), s.cut},
        {QStringLiteral("mnEditCopy"), s.copy},
        {QStringLiteral("mnEditPaste"), s.paste},
        {QStringLiteral("mnEditDel"), s.del},
        {QStringLiteral("mnEditFind"), s.find},
        {QStringLiteral("mnEditFindNext"), s.findNext},
        {QStringLiteral("mnEditFindPrev"), s.findNext},
        {QStringLiteral("mnViewGridCol"), s.gridCol},
        {QStringLiteral("mnStandart"), s.standart},
        {QStringLiteral("mnSaveTuning"), s.saveTuning},
        {QStringLiteral("mnEditCheck"), s.check},
        {QStringLiteral("mnViewSelect"), s.select},
        {QStringLiteral("mnViewSelectTIN"), s.select},
        {QStringLiteral("mnViewSelectDOX"), s.select},
        {QStringLiteral("mnViewSelectLGT"), s.select},
        {QStringLiteral("mnViewSelectDEL"), s.select},
        {QStringLiteral("mnEditAppoint"), s.appoint},
        {QStringLiteral("mnEditAdd"), s.add},
        {QStringLiteral("mnExport"), s.exportList},
        {QStringLiteral("mnWindowCascade"), s.windowCascade},
        {QStringLiteral("mnWindowTile"), s.windowTile},
        {QStringLiteral("mnWindowArrange"), s.windowArrange},
        {QStringLiteral("mnWindowMinimize"), s.windowMinimize},
    };
}

} // namespace talver
