// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace runtime {

// Ends the program at once with an exit status. Tests install a hook in
// place of the real end, so that a window's OK can be pressed in-process.
class ProcessExit
{
public:
    using EndHook = std::function<void(int status)>;

    static void end(int status);

    static void setEndHook(EndHook hook);
};

} // namespace runtime
