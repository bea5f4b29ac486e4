// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// Runs work in a forked child process, so that it can lower its own limits
// or give up its privileges without touching the test. The child must not
// rely on threads of the test.
struct ChildOutcome
{
    bool ended = false;    // the child ended on its own, without a crash
    bool finished = false; // work returned
    QString failure;       // else the message of the runtime::Failure it threw
    bool timedOut = false; // it was still running at the deadline and was killed
};

// The child is killed once it has run for timeoutMs, so that work that
// would hang fails the test instead of stopping the test run.
ChildOutcome runInChild(const std::function<void()> &work, int timeoutMs = 20000);

// For work in a child: writes that would make a file larger than bytes go
// past the limit. The signal that this raises is left as it is: the code
// under test must ignore it and fail with "File too large" instead of
// being ended by it.
void limitFileSize(long bytes);

// For work in a child: when running as root, become the unprivileged user
// nobody, so that permissions hold. Throws when that fails.
void dropRootPrivileges();

// The user id that a child running dropRootPrivileges() ends up with.
unsigned unprivilegedUser();
