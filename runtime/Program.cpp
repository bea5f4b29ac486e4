// SPDX-License-Identifier: GPL-3.0-or-later
#include "Program.h"

#include <QCoreApplication>

namespace runtime {

namespace {
Program::EndHook &endHook()
{
    static Program::EndHook hook;
    return hook;
}
} // namespace

void Program::end(int status)
{
    if (endHook()) {
        endHook()(status);
        return;
    }
    // Leaves every event loop, the modal ones included, so no further
    // handler of the program runs; main() then returns the status.
    QCoreApplication::exit(status);
}

void Program::setEndHook(EndHook hook)
{
    endHook() = std::move(hook);
}

} // namespace runtime
