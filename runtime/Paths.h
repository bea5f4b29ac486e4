// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace runtime {

// A path written as the platform writes it, for messages to the user.
QString nativePath(const QString &path);

// The system's words for an error number, as "No such file or directory".
QString systemReason(int error);

} // namespace runtime
