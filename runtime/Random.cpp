// SPDX-License-Identifier: GPL-3.0-or-later
#include "Random.h"

#include <QRandomGenerator>

#include <utility>

namespace runtime {

namespace {
// The living Chosen, not owned; null means that the generator is used.
Random::Chosen *chosen = nullptr;
} // namespace

double Random::next()
{
    if (chosen)
        return chosen->take();
    return QRandomGenerator::global()->generateDouble();
}

Random::Chosen::Chosen(QList<double> numbers)
    : m_numbers(std::move(numbers))
{
    Q_ASSERT(!chosen && !m_numbers.isEmpty());
    chosen = this;
}

Random::Chosen::~Chosen()
{
    chosen = nullptr;
}

double Random::Chosen::take()
{
    // m_taken is not wrapped, since taken() reports the total: with three numbers, the fourth call
    // takes index 3 % 3 = 0.
    return m_numbers.at(m_taken++ % m_numbers.size());
}

} // namespace runtime
