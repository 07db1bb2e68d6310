// Running a part of a test as a user whom file permissions bind.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <sys/types.h>

namespace talver::test {

// The user the parts below run as when the tests run as root ("nobody"); false when there is
// none, which fails the test.
bool unprivilegedUser(uid_t& uid, gid_t& gid);

// A folder that user can enter, for the test folders it works in: the temporary folder when
// every folder above it lets others pass, else /tmp (a private TMPDIR or root's home does not).
QString reachableTempFolder();

// Not root: runs `body` here and now. Root ignores permissions, so a test of read-only files
// would pass whatever the code does: then `body` runs in a forked child that hands `folders`
// (and what they hold; make them under reachableTempFolder()) to that user and becomes it; the
// child's failures are printed and fail the test. A part that cannot be run so fails the test
// too: the same failure is what a fault in the code under test would cause.
void runUnprivileged(const QStringList& folders, const std::function<void()>& body);

} // namespace talver::test
