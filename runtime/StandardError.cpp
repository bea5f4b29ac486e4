// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardError.h"

#include <cstdio>

namespace runtime {

namespace {
// Built on the first call, so code that runs during static initialisation finds an empty hook, not
// an unconstructed one.
StandardError::Hook &hook()
{
    static StandardError::Hook installed;
    return installed;
}
} // namespace

void StandardError::writeLine(const QString &line)
{
    if (hook()) {
        hook()(line);
        return;
    }
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Goes through writeLine(), so an installed hook receives the prefix as well.
void StandardError::writeMessage(const QString &message)
{
    writeLine(QLatin1String("tellomir: ") + message);
}

void StandardError::setHook(Hook installed)
{
    hook() = std::move(installed);
}

} // namespace runtime
