// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorReport.h"

#include "MessageBox.h"
#include "Program.h"
#include "StandardError.h"

namespace runtime {

void reportAndStop(const QString &message, QWidget *parent)
{
    // Written before the modal box opens, so the message is out while the box still waits.
    StandardError::writeLine(message);
    MessageBox::error(parent, message);
    Program::end(1);
}

} // namespace runtime
