// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"

#include "runtime/Failure.h"

#include <QByteArray>

#include <QElapsedTimer>

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

// Runs work in a forked copy of the test and reports how it ended. The child sends an exception's
// text through a pipe and its kind as the exit code; the parent reads until the pipe closes or
// time runs out, then collects the child and fills the outcome from both.
constexpr unsigned nobody = 65534;

enum ExitCode { Finished = 0, Failed = 1, OtherError = 2 };

// One write may take only part of the bytes, so the next goes on from there; an error just leaves
// the parent a shorter message.
void writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

} // namespace

ChildOutcome runInChild(const std::function<void()> &work, int timeoutMs)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return ChildOutcome();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return ChildOutcome();
    }
    if (child == 0) {
        ::close(channel[0]);
        int code = Finished;
        try {
            work();
        } catch (const runtime::Failure &failure) {
            writeAll(channel[1], failure.message().toUtf8());
            code = Failed;
        } catch (const std::exception &error) {
            writeAll(channel[1], QByteArray(error.what()));
            code = OtherError;
        }
        ::close(channel[1]);
        // No destructors, no exit handlers: they belong to the test.
        ::_exit(code);
    }

    ::close(channel[1]);
    QByteArray message;
    char buffer[512];
    QElapsedTimer clock;
    clock.start();
    ChildOutcome outcome;
    // Read before waitpid(): a child whose message overfills the pipe blocks until someone reads
    // it.
    for (;;) {
        // Worked out anew each round, so interruptions and partial messages don't extend the
        // deadline: with 19500 of 20000 ms gone, poll() waits at most 500.
        const qint64 left = timeoutMs - clock.elapsed();
        pollfd ready{channel[0], POLLIN, 0};
        const int polled = left > 0 ? ::poll(&ready, 1, int(left)) : 0;
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled == 0) {
            ::kill(child, SIGKILL);
            outcome.timedOut = true;
            break;
        }
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        message.append(buffer, n);
    }
    ::close(channel[0]);

    int status = 0;
    // The child is collected after a kill too, so it doesn't stay a zombie.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || outcome.timedOut)
        return outcome;
    // Code 2, another exception, leaves ended and finished false, but failure still carries its
    // text.
    outcome.ended = WEXITSTATUS(status) == Finished || WEXITSTATUS(status) == Failed;
    outcome.finished = WEXITSTATUS(status) == Finished;
    outcome.failure = QString::fromUtf8(message);
    return outcome;
}

void limitFileSize(long bytes)
{
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("setrlimit failed");
}

void dropRootPrivileges()
{
    if (::geteuid() != 0)
        return;
    // The user id goes last: once it is given up, the process may no longer change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
        throw std::runtime_error("cannot become the user nobody");
}

unsigned unprivilegedUser()
{
    return ::geteuid() == 0 ? nobody : unsigned(::geteuid());
}
