// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace runtime {

// The one lock that every write of a live signature file holds, whichever
// face makes it: the window's OK and restore, and --sign from a timer. Two
// writers at once would otherwise mix their bytes in a file rewritten in
// place.
//
// It is a lock on the file "signature.lock" beside the settings file: the
// same for every process of the user, whatever its environment. A cron job
// has no $XDG_RUNTIME_DIR, so a lock there would not keep it from the
// window's. The system drops the lock when its holder ends, however it ends.
class WriteLock
{
public:
    // Takes the lock, waiting at most the wait limit for another holder to
    // let go. Throws runtime::Failure naming path, the file to be written,
    // when it cannot be had, and the folder when the lock cannot be made
    // there. The lock file is readable by everyone, as a lock needs no
    // more: one that root made for the user serves the user as well.
    explicit WriteLock(const QString &path);
    ~WriteLock();
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

    // Ten seconds, unless a test asks for less.
    static void setWaitLimit(int milliseconds);
    static QString lockFile();

private:
    int m_fd = -1;
};

} // namespace runtime
