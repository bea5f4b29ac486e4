// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace runtime {

// Quote bytes are kept as read; only the screen needs characters. Text that
// is valid UTF-8 is shown as such, anything else as the Windows-1252 code
// page in which such quote files are commonly written.
QString decodeForDisplay(const QByteArray &bytes);

// The bytes decoded as above, with every line break a single line feed: CR LF
// and a lone CR, as older files and editors write them, become LF. What the
// quote box shows and what the command line prints.
QString displayText(const QByteArray &bytes);

} // namespace runtime
