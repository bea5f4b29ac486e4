// SPDX-License-Identifier: GPL-3.0-or-later
#include "Paths.h"

#include <QDir>

#include <cstring>

namespace runtime {

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace runtime
