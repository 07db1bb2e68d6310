#include "editing/windowentries.h"

#include "document/childwr.h"
#include "storage/documents.h"

#include <QAction>
#include <QMenu>

namespace talver {

namespace {

// "Буфер обмена" and the divider come first.
constexpr int kFirstEntry = 2;

void appendEntries(TfmMDIChild* window, const QString& caption, const WindowEntryAction& action) {
    for (const bool move : {false, true}) {
        QMenu* menu = move ? window->miMoveTo : window->miCopyTo;
        QAction* entry = menu->addAction(caption);
        QObject::connect(entry, &QAction::triggered, window,
                         [entry, move, action] { action(entry->text(), move); });
    }
}

void removeLastEntry(TfmMDIChild* window, const QString& caption) {
    const QString wanted = ShortCaption(caption);
    const QList<QAction*> entries = window->miCopyTo->actions();
    for (qsizetype i = entries.size() - 1; i >= kFirstEntry; --i) {
        if (ShortCaption(entries[i]->text()) != wanted) continue;
        for (QMenu* menu : {window->miCopyTo, window->miMoveTo}) {
            const QList<QAction*> items = menu->actions();
            if (i < items.size()) {
                menu->removeAction(items[i]);
                items[i]->deleteLater();
            }
        }
        return;
    }
}

} // namespace

void AddWindowEntries(TfmMDIChild* added, const QList<TfmMDIChild*>& windows,
                      const WindowEntryAction& action) {
    if (!added) return;
    for (TfmMDIChild* other : windows) {
        if (other == added) continue;
        appendEntries(other, added->shortCaption(), action);
        appendEntries(added, other->shortCaption(), action);
    }
}

void RemoveWindowEntries(const QList<TfmMDIChild*>& windows, const QString& caption) {
    for (TfmMDIChild* window : windows) removeLastEntry(window, caption);
}

void RetitleWindowEntries(TfmMDIChild* window, const QString& oldCaption,
                          const QList<TfmMDIChild*>& windows, const WindowEntryAction& action) {
    for (TfmMDIChild* other : windows) {
        if (other == window) continue;
        removeLastEntry(other, oldCaption);
        appendEntries(other, window->shortCaption(), action);
    }
}

TfmMDIChild* FindWindowByShortCaption(const QList<TfmMDIChild*>& windows, const QString& caption) {
    const QString wanted = ShortCaption(caption);
    for (TfmMDIChild* window : windows)
        if (window->shortCaption() == wanted) return window;
    return nullptr;
}

QStringList WindowEntryCaptions(const TfmMDIChild* window) {
    QStringList captions;
    const QList<QAction*> entries = window->miCopyTo->actions();
    for (qsizetype i = kFirstEntry; i < entries.size(); ++i) captions << entries[i]->text();
    return captions;
}

} // namespace talver
