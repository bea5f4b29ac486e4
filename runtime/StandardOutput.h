// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <functional>

namespace runtime {

// What the command line prints for a mail program or a script to take.
// Tests install a hook that receives the bytes in place of the descriptor,
// so that the modes run inside the test's own process.
namespace StandardOutput {
using Hook = std::function<void(const QByteArray &bytes)>;

// Writes the bytes unchanged and flushes them. Throws runtime::Failure
// when they could not all be written (a full disk, a closed pipe), so
// that a caller never reports success for a signature it did not give.
void write(const QByteArray &bytes);

// An empty hook restores the descriptor.
void setHook(Hook hook);

// The first thing the program does: opens /dev/null on each of the
// descriptors 0, 1 and 2 that it was started without, as daemons and
// set-id programs do. Else the first file the program opens takes the
// number: printed text would go into it, and Qt's warnings into the X
// connection. A standard output that was closed stays a failure for
// write().
void openStandardDescriptors();
} // namespace StandardOutput

} // namespace runtime
