// The entries for the other open document windows in each window's submenus "Копировать
// отмеченные в..." and "Переместить отмеченные в...": both submenus hold the same entries at the
// same positions, after "Буфер обмена" and a divider.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class DocumentWindow;

namespace talver {

// What an entry does when chosen: copy (move false) or move the marked records into the window
// named by the entry's caption.
using WindowEntryAction = std::function<void(const QString& caption, bool move)>;

// `added` has just opened; `windows` are the open document windows, topmost first.
void AddWindowEntries(DocumentWindow* added, const QList<DocumentWindow*>& windows,
                      const WindowEntryAction& action);
// In every window, the last entry for the caption is taken out of both submenus.
void RemoveWindowEntries(const QList<DocumentWindow*>& windows, const QString& caption);
// `window` was saved under a new caption: the other windows' entries follow it.
void RetitleWindowEntries(DocumentWindow* window, const QString& oldCaption,
                          const QList<DocumentWindow*>& windows, const WindowEntryAction& action);
// The first of `windows` (topmost first) whose short caption equals that of `caption`.
DocumentWindow* FindWindowByShortCaption(const QList<DocumentWindow*>& windows,
                                         const QString& caption);
// The captions of a window's entries for other windows, in order.
QStringList WindowEntryCaptions(const DocumentWindow* window);

} // namespace talver
