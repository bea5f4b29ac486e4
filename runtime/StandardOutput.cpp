// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardOutput.h"

#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/Translations.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace runtime {

namespace {
// Set by openStandardDescriptors() and read by write(): /dev/null accepts all bytes, so the write
// itself would seem to succeed.
bool &startedClosed()
{
    static bool closed = false;
    return closed;
}

StandardOutput::Hook &hook()
{
    static StandardOutput::Hook installed;
    return installed;
}
} // namespace

void StandardOutput::write(const QByteArray &bytes)
{
    const auto fail = [](int error) {
        throw Failure(
            Translations::translate("StandardOutput", "Cannot write to standard output: %1").arg(systemReason(error)));
    };
    if (hook()) {
        hook()(bytes);
        return;
    }
    if (startedClosed())
        fail(EBADF);
    // Cleared so that an older error is not reported as the reason; if it is still 0 after a
    // failure, EIO stands in.
    errno = 0;
    const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // fwrite() may only fill the buffer, so a full disk can show up first in the flush.
    if (std::fflush(stdout) != 0 || written != size_t(bytes.size()))
        fail(errno != 0 ? errno : EIO);
}

void StandardOutput::setHook(Hook installed)
{
    hook() = std::move(installed);
}

void StandardOutput::openStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        // F_GETFD only reads flags; EBADF means the descriptor is closed.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is fd itself, as the ones below are open.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        // Where opening 0 failed, the open for 1 may return 0; dup2() then moves it to 1.
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
        if (fd == STDOUT_FILENO)
            startedClosed() = true;
    }
}

} // namespace runtime
