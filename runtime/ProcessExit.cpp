// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessExit.h"

#include <QCoreApplication>

namespace runtime {

namespace {
ProcessExit::EndHook &endHook()
{
    static ProcessExit::EndHook hook;
    return hook;
}
} // namespace

void ProcessExit::end(int status)
{
    if (endHook()) {
        endHook()(status);
        return;
    }
    // Leaves every event loop, the modal ones included, so no further
    // handler of the program runs; main() then returns the status.
    QCoreApplication::exit(status);
}

void ProcessExit::setEndHook(EndHook hook)
{
    endHook() = std::move(hook);
}

} // namespace runtime
