// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace runtime {

// A wait of whole seconds, as fortune's -w waits for the reader. Tests
// install a hook that is told the seconds in place of waiting them.
namespace Pause {
using Hook = std::function<void(int seconds)>;

void wait(int seconds);

// An empty hook restores the wait.
void setHook(Hook hook);
} // namespace Pause

} // namespace runtime
