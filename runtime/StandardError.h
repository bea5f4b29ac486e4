// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

namespace runtime {

// The program's lines on stderr. Tests install a hook that receives each
// line in place of printing it.
namespace StandardError {
using Hook = std::function<void(const QString &line)>;

// Prints line and a line break, in the system's encoding.
void writeLine(const QString &line);
// A line of the program's own: its name, as every such line begins
// ("tellomir: "), then message.
void writeMessage(const QString &message);

void setHook(Hook hook);
} // namespace StandardError

} // namespace runtime
