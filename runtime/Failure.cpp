// SPDX-License-Identifier: GPL-3.0-or-later
#include "Failure.h"

namespace runtime {

Failure::~Failure() = default;

} // namespace runtime
