// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace runtime {

// A path written as the platform writes it, for messages to the user.
QString nativePath(const QString &path);

// The system's words for an error number, as "No such file or directory".
QString systemReason(int error);

// File names as the system gives them are bytes, which need not be UTF-8.
// fileNameText() reads valid UTF-8 as its characters and keeps each other
// byte as a lone surrogate (U+DC80 to U+DCFF), which no valid name holds;
// fileNameBytes() gives back exactly the bytes it was made from. Qt's own
// decoding puts U+FFFD in place of such bytes, so that the name reaches
// another file than the one meant, one named with U+FFFD.
QString fileNameText(const QByteArray &bytes);
QByteArray fileNameBytes(const QString &name);

// Whether a name holds a NUL character: the system ends every name at the
// first one, so such a name would reach another file than the one shown.
bool holdsNul(const QString &name);
// Why such a name is refused, for messages.
QString nulInName();

} // namespace runtime
