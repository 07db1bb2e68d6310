// What the frame asks of a document window. The frame enumerates its MDI sub-windows and looks
// for this interface on the sub-window itself or on its widget.
#pragma once

#include <QString>

namespace talver {

class DocumentInterface {
public:
    virtual ~DocumentInterface() = default;

    virtual bool saved() const = 0;     // no unsaved changes
    virtual bool hasRecord() const = 0; // its table has at least one record
    virtual int markedCount() const = 0;
    virtual QString workingCopy() const = 0; // the working copy's file, for the snapshot files

    // Around a long operation: the grid stops repainting per record, then is reset once.
    virtual void suspendDisplay() {}
    virtual void resumeDisplay() {}
    // The grid takes the focus and is redrawn after a long operation.
    virtual void focusGrid() {}
};

} // namespace talver
