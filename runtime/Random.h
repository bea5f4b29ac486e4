// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

namespace runtime {

// The random numbers behind the quote picks. They come from the program's
// one generator, Qt's global one, which the system seeds at start-up with
// more than a clock reading gives: two runs started in one clock tick, and
// two picks in one tick, still differ.
class Random
{
public:
    // A number r with 0 <= r < 1.
    double next();

    // While one lives, every Random gives the numbers chosen for it instead
    // of the generator's, in turn and then again from the first, so that a
    // test walks the picks it means exactly. Not nested.
    class Chosen
    {
    public:
        explicit Chosen(QList<double> numbers);
        ~Chosen();
        Chosen(const Chosen &) = delete;
        Chosen &operator=(const Chosen &) = delete;

        // How many numbers have been taken so far.
        int taken() const { return m_taken; }

    private:
        friend class Random;
        double take();

        QList<double> m_numbers;
        int m_taken = 0;
    };
};

} // namespace runtime
