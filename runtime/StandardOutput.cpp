// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardOutput.h"

#include "Failure.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace runtime {

void StandardOutput::write(const QByteArray &bytes)
{
    errno = 0;
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    if (std::fflush(stdout) != 0 || written != size_t(bytes.size())) {
        const int error = errno;
        throw Failure(QCoreApplication::translate("StandardOutput", "Cannot write to standard output: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(error != 0 ? error : EIO))));
    }
}

} // namespace runtime
