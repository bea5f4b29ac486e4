// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

struct Quote;

// What the limits on a pick measure of a quotation, all from one place, so
// that the measures kept in the cache of quote files are those a pick
// would find: its characters as --print gives them (every line feed but
// the last counted), its lines as a mail program gets them, and fortune's
// length of it, the bytes of the quotation with its final line break.
struct QuoteMeasures
{
    qint64 chars = 0;
    qint64 lines = 0;
    qint64 bytes = 0;

    static QuoteMeasures of(const Quote &quote);
    // Beyond every limit: a quotation longer than any a pick shows.
    static QuoteMeasures beyondAll();
};
