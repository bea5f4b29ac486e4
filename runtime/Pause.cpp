// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pause.h"

#include <QThread>

#include <utility>

namespace runtime {

namespace {
Pause::Hook &hook()
{
    static Pause::Hook installed;
    return installed;
}
} // namespace

void Pause::wait(int seconds)
{
    if (hook()) {
        hook()(seconds);
        return;
    }
    // A negative count cast to unsigned long would become an enormous sleep, so it returns at
    // once.
    if (seconds > 0)
        QThread::sleep(static_cast<unsigned long>(seconds));
}

void Pause::setHook(Hook hook)
{
    // Qualified because the parameter hides the function of the same name.
    runtime::hook() = std::move(hook);
}

} // namespace runtime
