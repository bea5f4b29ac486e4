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
};

} // namespace runtime
