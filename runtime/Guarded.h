// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/Failure.h"
#include "runtime/Translations.h"

#include <QString>

#include <new>

namespace runtime {

// The one error funnel of both faces: runs an operation and hands what
// went wrong inside it to report, as the words the program says for it in
// that face. The window's report is a box and a line on stderr, the command
// line's a line on stderr; both tell the same failure, each with its own
// next step. Returns whether the operation finished.
template <typename Operation, typename Report>
bool runGuarded(Operation &&operation, Report &&report, Face face = Face::CommandLine)
{
    try {
        operation();
        return true;
    } catch (const Failure &failure) {
        report(failure.message(face));
    } catch (const std::bad_alloc &) {
        report(Translations::translate("Failure", "Out of memory"));
    }
    return false;
}

} // namespace runtime
