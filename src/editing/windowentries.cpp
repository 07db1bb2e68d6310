/*
 * Keeps the copy and move submenus of the document windows in step as windows are added, removed
 * or renamed. Two helpers change both submenus together, so one index stands for the same entry in
 * each. No list is kept beside the menus: an entry is found again by its short caption, so a
 * caller must pass a caption that shortens to the text the entry was added with.
 */
#include "editing/windowentries.h"

#include "document/documentwindow.h"
#include "storage/documents.h"

#include <QAction>
#include <QMenu>

namespace talver {

namespace {

// "Буфер обмена" and the divider come first.
constexpr int kFirstEntry = 2;

void appendEntries(DocumentWindow* window, const QString& caption,
                   const WindowEntryAction& action) {
    for (const bool move : {false, true}) {
        QMenu* menu = move ? window->miMoveTo : window->miCopyTo;
        QAction* entry = menu->addAction(caption);
        // The caption is read when the entry is chosen. `action` is captured by value, so the
        // caller's object need not outlive this call, and the window as context ends the
        // connection with it.
        QObject::connect(entry, &QAction::triggered, window,
                         [entry, move, action] { action(entry->text(), move); });
    }
}

void removeLastEntry(DocumentWindow* window, const QString& caption) {
    const QString wanted = ShortCaption(caption);
    const QList<QAction*> entries = window->miCopyTo->actions();
    // Walks from the end, so that of two entries with the same short caption the later one goes.
    // With four actions it tries 3, then 2, and stops before the fixed pair.
    for (qsizetype i = entries.size() - 1; i >= kFirstEntry; --i) {
        if (ShortCaption(entries[i]->text()) != wanted) continue;
        for (QMenu* menu : {window->miCopyTo, window->miMoveTo}) {
            const QList<QAction*> items = menu->actions();
            if (i < items.size()) {
                menu->removeAction(items[i]);
                // Deletion waits for the event loop, because this entry's own triggered signal may
                // still be running.
                items[i]->deleteLater();
            }
        }
        return;
    }
}

} // namespace

void AddWindowEntries(DocumentWindow* added, const QList<DocumentWindow*>& windows,
                      const WindowEntryAction& action) {
    if (!added) return;
    for (DocumentWindow* other : windows) {
        if (other == added) continue;
        appendEntries(other, added->shortCaption(), action);
        appendEntries(added, other->shortCaption(), action);
    }
}

void RemoveWindowEntries(const QList<DocumentWindow*>& windows, const QString& caption) {
    for (DocumentWindow* window : windows) removeLastEntry(window, caption);
}

void RetitleWindowEntries(DocumentWindow* window, const QString& oldCaption,
                          const QList<DocumentWindow*>& windows, const WindowEntryAction& action) {
    for (DocumentWindow* other : windows) {
        if (other == window) continue;
        // The entry is removed and appended anew, so a renamed window moves to the end of the
        // other windows' submenus.
        removeLastEntry(other, oldCaption);
        appendEntries(other, window->shortCaption(), action);
    }
}

DocumentWindow* FindWindowByShortCaption(const QList<DocumentWindow*>& windows,
                                         const QString& caption) {
    const QString wanted = ShortCaption(caption);
    for (DocumentWindow* window : windows)
        if (window->shortCaption() == wanted) return window;
    return nullptr;
}

QStringList WindowEntryCaptions(const DocumentWindow* window) {
    QStringList captions;
    const QList<QAction*> entries = window->miCopyTo->actions();
    for (qsizetype i = kFirstEntry; i < entries.size(); ++i) captions << entries[i]->text();
    return captions;
}

} // namespace talver
