// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace runtime {

// Ends the program at once with an exit status. Tests install a hook in
// place of the real end, so that a window's OK can be pressed in-process.
namespace ProcessExit {
using EndHook = std::function<void(int status)>;

void end(int status);

void setEndHook(EndHook hook);
} // namespace ProcessExit

} // namespace runtime
