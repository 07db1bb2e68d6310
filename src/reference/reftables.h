// The three reference tables in the program folder, opened once at start and shared.
#pragma once

#include "dbf/table.h"
#include "storage/layouts.h"

#include <QString>

namespace talver {

class Interaction;

// A file of the program folder, found without regard to letter case; when none exists, the
// folder and the name as given.
QString programFile(const QString& folder, const QString& name);

class ReferenceTables {
public:
    explicit ReferenceTables(const QString& programFolder) : folder_(programFolder) {}

    // Each raises ETmpTable when an empty table cannot be created; engine errors pass through.
    void OpenStaffList(bool backup, Interaction& ui);
    void OpenIncomeKinds(bool backup, Interaction& ui);
    void OpenBenefitCodes(bool backup, Interaction& ui);
    // Closes the three tables and deletes the staff list's index file; false when it stays.
    bool closeAll();

    dbf::Table tblSpr, tblOzn, tblLgt;
    StaffOrders sprOrders;

    const QString& folder() const { return folder_; }

private:
    QString folder_;
};

// Lets the user pick another installation's staff list and copies it into the program folder.
bool ImportStaffList(const QString& programFolder, Interaction& ui);
// Where another installation's staff list is looked for: the first entry matching "*8dr*" in the
// home folder, then in /opt; empty when there is none.
QString FindOtherInstallation();

} // namespace talver
