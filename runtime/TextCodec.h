// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace runtime {

// Quote bytes are kept as read; only the screen needs characters. Text that
// is valid UTF-8 is shown as such, anything else as the Windows-1252 code
// page in which such quote files are commonly written.
QString decodeForDisplay(const QByteArray &bytes);

} // namespace runtime
