// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Where a picked quotation is: its file, by device and file number, and the
// offset where the pick's quote text of it begins. What the memory of
// recent picks keeps, and what New Quote keeps away from; never shown.
struct QuotePlace
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 begin = -1; // -1: nowhere

    bool isValid() const { return begin >= 0; }
    // Whether other is a place in the same file.
    bool sameFile(const QuotePlace &other) const { return device == other.device && inode == other.inode; }
    friend bool operator==(const QuotePlace &a, const QuotePlace &b) { return a.sameFile(b) && a.begin == b.begin; }
    friend bool operator!=(const QuotePlace &a, const QuotePlace &b) { return !(a == b); }
};
