// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteIndex.h"

#include "QuoteWalker.h"
#include "ByteFile.h"

class QuoteIndex::Entry
{};

QuoteIndex::QuoteIndex(runtime::ByteFile &file, QuoteKind::Kind kind)
    : m_file(file)
    , m_kind(kind)
{
}

QuoteIndex::~QuoteIndex() = default;

void QuoteIndex::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_count = countQuotations(m_file, m_kind);
}

qint64 QuoteIndex::count()
{
    load();
    return m_count;
}

qint64 QuoteIndex::begin(qint64 i)
{
    load();
    return walkTo(i);
}

qint64 QuoteIndex::walkTo(qint64 i)
{
    QuoteWalker walker(m_file, m_kind);
    WalkedQuotation quotation;
    for (qint64 at = 0; walker.next(quotation); ++at) {
        if (at == i)
            return quotation.begin;
    }
    return 0;
}
