// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/ErrorReport.h"

#include "runtime/MessageBox.h"
#include "runtime/Program.h"
#include "runtime/StandardError.h"

namespace runtime {

// Sends the message to standard error before the message box, and calls Program::end(1) only after
// both have returned.
void reportAndStop(const QString &message, QWidget *parent)
{
    StandardError::writeLine(message);
    MessageBox::error(parent, message);
    Program::end(1);
}

} // namespace runtime
