// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorReport.h"

#include "runtime/gui/MessageBox.h"
#include "runtime/ProcessExit.h"
#include "runtime/StandardError.h"

namespace runtime {

// Writes the message to stderr before opening the box, so that it is already there while the box
// waits.
void reportAndStop(const QString &message, QWidget *parent)
{
    StandardError::writeLine(message);
    MessageBox::error(parent, message);
    ProcessExit::end(1);
}

} // namespace runtime
