/*
 * Checks which menu items come out enabled for a given set of window, record, undo and clipboard
 * facts, without creating a menu or a window. A case fills a MenuInputs, passes it through
 * computeMenuState and menuItemStates, and compares the enabled names as a whole set, so an item
 * wrongly enabled fails just as one wrongly disabled does. Expected sets are two base lists plus
 * whatever the case adds. The remaining tests look at the save-all flag alone and at the list of
 * names itself.
 */
#include "app/menustate.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace talver;

namespace {

// A set makes the comparison independent of the order in which menuItemStates lists its items. It
// would also merge a name listed twice, so duplicates are checked separately in
// EveryDocumentItemIsListedOnce.
QSet<QString> enabledItems(const MenuInputs& in) {
    QSet<QString> result;
    for (const auto& [name, enabled] : menuItemStates(computeMenuState(in)))
        if (enabled) result.insert(name);
    return result;
}

QSet<QString> names(std::initializer_list<const char*> list) {
    QSet<QString> result;
    for (const char* n : list) result.insert(QString::fromLatin1(n));
    return result;
}

// Open with one active window: the items that need only an open window.
const std::initializer_list<const char*> kOpenItems = {
    "mnFileSave",      "mnFileSaveAs",    "mnFileFloppy",   "mnFileClose",     "mnFileCloseAll",
    "mnFilePrint",     "mnEditFind",      "mnEditFindNext", "mnEditFindPrev",  "mnEditAdd",
    "mnViewGridCol",   "mnStandart",      "mnSaveTuning",   "mnWindowCascade", "mnWindowTile",
    "mnWindowArrange", "mnWindowMinimize"};
// And those that need the window to be the active one.
const std::initializer_list<const char*> kActiveItems = {"mnViewSelect",    "mnViewSelectTIN",
                                                         "mnViewSelectDOX", "mnViewSelectLGT",
                                                         "mnViewSelectDEL", "mnFileImportCsv"};

// The count of open windows and the presence of an active one are separate inputs, set together
// here. The other members keep their defaults, and the "empty report" case shows that those add
// nothing to the two base lists.
MenuInputs oneWindow() {
    MenuInputs in;
    in.openWindows = 1;
    in.activeWindow = true;
    return in;
}

struct Case {
    const char* what;
    MenuInputs in;
    QSet<QString> expected;
};

} // namespace

TEST(MenuState, EnablesExactlyWhatTheWindowsAllow) {
    const QSet<QString> open = names(kOpenItems) + names(kActiveItems);

    // With no window the leftovers set below must enable nothing, so the expected set is empty.
    MenuInputs noWindow;
    noWindow.undoFiles = noWindow.redoFiles = true; // left over from a closed window
    noWindow.bufferHasRecord = noWindow.clipboardHasText = true;
    noWindow.markedCount = 3;
    MenuInputs noWindowPaste = noWindow;
    // This flag is the only difference from noWindow and brings Paste back: without a window the
    // item keeps its previous state, and the buffer and clipboard flags have no say.
    noWindowPaste.previousPaste = true;

    MenuInputs empty = oneWindow();
    MenuInputs withRecord = oneWindow();
    withRecord.activeHasRecord = true;
    withRecord.someUnsaved = true;
    // The cases from here to redoOnly copy withRecord and change one input, so the one or two
    // items added to the expected set come from that input. A change to withRecord shifts them
    // all, noneActive included.
    MenuInputs marked = withRecord;
    marked.markedCount = 1;
    MenuInputs snapshots = withRecord;
    snapshots.undoFiles = true;
    MenuInputs redoOnly = withRecord;
    redoOnly.redoFiles = true;
    MenuInputs pasteWas = oneWindow();
    pasteWas.previousPaste = true; // nothing to paste any more
    MenuInputs buffer = oneWindow();
    buffer.bufferHasRecord = true;
    MenuInputs clipboard = oneWindow();
    clipboard.clipboardHasText = true;
    // An open window that is not active loses the record, mark and undo items although their
    // inputs are set. Save All stays, as it follows someUnsaved, and Paste stays through
    // previousPaste although the clipboard is empty.
    MenuInputs noneActive = withRecord;
    noneActive.activeWindow = false;
    noneActive.markedCount = 2;
    noneActive.undoFiles = true;
    noneActive.previousPaste = true;
    noneActive.clipboardHasText = false;

    const Case cases[] = {
        {"no window", noWindow, {}},
        {"no window keeps Paste", noWindowPaste, names({"mnEditPaste"})},
        {"empty report", empty, open},
        {"records and unsaved", withRecord,
         open + names({"mnFileSaveAll", "mnEditCheck", "mnFileExportCsv", "mnEditCopy", "mnEditCut",
                       "mnEditDel"})},
        {"one marked record", marked,
         open + names({"mnFileSaveAll", "mnEditCheck", "mnFileExportCsv", "mnEditCopy", "mnEditCut",
                       "mnEditDel", "mnEditAppoint", "mnExport"})},
        {"undo snapshot", snapshots,
         open + names({"mnFileSaveAll", "mnEditCheck", "mnFileExportCsv", "mnEditCopy", "mnEditCut",
                       "mnEditDel", "mnEditUndo"})},
        {"redo snapshot", redoOnly,
         open + names({"mnFileSaveAll", "mnEditCheck", "mnFileExportCsv", "mnEditCopy", "mnEditCut",
                       "mnEditDel", "mnEditRedo"})},
        {"Paste recomputed with a window", pasteWas, open},
        {"record buffer", buffer, open + names({"mnEditPaste"})},
        {"clipboard text", clipboard, open + names({"mnEditPaste"})},
        {"open but none active", noneActive,
         names(kOpenItems) + names({"mnFileSaveAll", "mnEditPaste"})},
    };
    for (const Case& c : cases) {
        const QSet<QString> got = enabledItems(c.in);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.values().join(' ').toStdString();
    }
}

TEST(MenuState, SaveAllNeedsAnUnsavedWindow) {
    MenuInputs in = oneWindow();
    // Three open windows with nothing unsaved must leave the flag off: the number of windows alone
    // does not set it.
    in.openWindows = 3;
    EXPECT_FALSE(computeMenuState(in).saveAll);
    in.someUnsaved = true;
    EXPECT_TRUE(computeMenuState(in).saveAll);
}

TEST(MenuState, EveryDocumentItemIsListedOnce) {
    QSet<QString> seen;
    // A default MenuState is enough here, since only the names are read and not the states.
    for (const auto& item : menuItemStates(MenuState{})) {
        EXPECT_TRUE(item.first.startsWith(QLatin1String("mn"))) << item.first.toStdString();
        EXPECT_FALSE(seen.contains(item.first)) << item.first.toStdString();
        seen.insert(item.first);
    }
    // These names must stay out of the list, so that applying the computed states never touches
    // them. The match is on the whole name: mnViewCol is absent while mnViewGridCol is listed.
    for (const char* always :
         {"mnFileNew", "mnFileOpen", "mnFileExit", "mnViewOptions", "mnHelpAbout", "mnViewCol"})
        EXPECT_FALSE(seen.contains(QLatin1String(always))) << always;
}
