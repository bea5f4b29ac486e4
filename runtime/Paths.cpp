// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Paths.h"

#include <QDir>

namespace runtime {

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace runtime
