// SPDX-License-Identifier: GPL-3.0-or-later
#include "Random.h"

#include <QRandomGenerator>

namespace runtime {

double Random::next()
{
    return QRandomGenerator::global()->generateDouble();
}

} // namespace runtime
