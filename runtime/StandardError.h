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

// For a command whose output a program takes as text, such as a mail
// program its signature: where standard error is the same pipe or file as
// standard output (no terminal), as for a program that reads both as one
// (Alpine, Emacs' shell-command-to-string), the lines from now on go to
// the system log (syslog, which the journal keeps) as warnings of
// "tellomir", so that none becomes part of that text.
void keepOutOfOutput();

void setHook(Hook hook);
} // namespace StandardError

} // namespace runtime
