// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace runtime {

// What the command line prints for a mail program or a script to take.
class StandardOutput
{
public:
    // Writes the bytes unchanged and flushes them. Throws runtime::Failure
    // when they could not all be written (a full disk, a closed pipe), so
    // that a caller never reports success for a signature it did not give.
    static void write(const QByteArray &bytes);

    // The first thing the program does: opens /dev/null on each of the
    // descriptors 0, 1 and 2 that it was started without, as daemons and
    // set-id programs do. Else the first file the program opens takes the
    // number: printed text would go into it, and Qt's warnings into the X
    // connection. A standard output that was closed stays a failure for
    // write().
    static void openStandardDescriptors();
};

} // namespace runtime
