// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Guarded.h"

#include <QString>

class QWidget;

namespace runtime {

// The one error report of the window: the message on stderr, the same
// message in a modal box titled "Tellomir", then the end of the program
// with exit status 1.
void reportAndStop(const QString &message, QWidget *parent = nullptr);

// Runs a handler; a failure inside it becomes the error report, in the
// window's words. Returns whether the handler finished.
template <typename Handler>
bool guarded(QWidget *parent, Handler &&handler)
{
    return runGuarded(
        std::forward<Handler>(handler), [parent](const QString &message) { reportAndStop(message, parent); },
        Face::Window);
}

} // namespace runtime
