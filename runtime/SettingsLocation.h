// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace runtime {

// Where the settings store keeps its file, found without opening it: the
// store itself and the lock beside it both need the place, and the lock
// must not need the store, whose save takes the lock.
QString settingsFile();

} // namespace runtime
