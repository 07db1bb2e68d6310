// Running a part of a test as a user whom file permissions bind.
#pragma once

#include <QStringList>

#include <functional>
#include <string>

namespace talver::test {

// Not root: runs `body` here and now. Root ignores permissions, so a test of read-only files
// would pass whatever the code does: then `body` runs in a forked child that hands `folders`
// (and what they hold) to the user "nobody" and becomes that user; the child's failures are
// printed and fail the test. Returns why it could not run (the test then skips), or empty.
std::string runUnprivileged(const QStringList& folders, const std::function<void()>& body);

} // namespace talver::test
