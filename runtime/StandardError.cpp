// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardError.h"

#include <cstdio>

#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

namespace runtime {

namespace {
StandardError::Hook &hook()
{
    // Built on the first call, so a hook can be set or a line written even while other files'
    // statics are still being initialised.
    static StandardError::Hook installed;
    return installed;
}
bool &toSystemLog()
{
    static bool routed = false;
    return routed;
}

// Whether descriptors 1 and 2 are one pipe or one file, and no terminal.
bool sharedWithOutput()
{
    struct stat output;
    struct stat error;
    // A descriptor that cannot be examined counts as not shared, so lines stay on stderr.
    if (::isatty(2) || ::fstat(1, &output) != 0 || ::fstat(2, &error) != 0)
        return false;
    // Inode numbers are unique only within one device, so both must match; after 2>&1 they do.
    return output.st_dev == error.st_dev && output.st_ino == error.st_ino;
}
} // namespace

void StandardError::writeLine(const QString &line)
{
    if (hook()) {
        hook()(line);
        return;
    }
    if (toSystemLog()) {
        // The log names the program itself.
        const QLatin1String name("tellomir: ");
        // openlog() already puts the name before each entry: "tellomir: no file" is logged as "no
        // file", any other line whole.
        const QByteArray bytes = (line.startsWith(name) ? line.mid(name.size()) : line).toUtf8();
        ::syslog(LOG_USER | LOG_WARNING, "%s", bytes.constData());
        return;
    }
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void StandardError::writeMessage(const QString &message)
{
    writeLine(QLatin1String("tellomir: ") + message);
}

void StandardError::keepOutOfOutput()
{
    if (!sharedWithOutput())
        return;
    ::openlog("tellomir", LOG_PID, LOG_USER);
    // Nothing sets this back, so the routing lasts until the process ends.
    toSystemLog() = true;
}

void StandardError::setHook(Hook installed)
{
    hook() = std::move(installed);
}

} // namespace runtime
