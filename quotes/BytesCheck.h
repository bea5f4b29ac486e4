// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QtEndian>

// A check of bytes that the cache of quote files keeps with what it
// keeps (an entry's header and measures, the fitting quotations of a
// limit): a pick reads all of them anyway, and a spoiled measure would
// give some quotations a share they do not have. Not made against an
// attacker, who could as well rewrite the whole entry: against a disk or a
// program that spoils bytes. Eight bytes at a time, as the records come in
// pieces of whole words, in four sums at once.
class BytesCheck
{
public:
    // Words go to four sums in turn, by their place in the whole run of
    // bytes, so that the sums are worked out side by side and the check is
    // the same however the bytes come in pieces whose sizes are whole
    // words; what is left of a last piece is mixed a byte at a time.
    void add(QByteArrayView bytes)
    {
        qsizetype at = 0;
        for (; at + 8 <= bytes.size() && m_word % 4 != 0; at += 8) {
            m_sums[m_word % 4] = mixed(m_sums[m_word % 4], qFromLittleEndian<quint64>(bytes.data() + at));
            ++m_word;
        }
        for (; at + 32 <= bytes.size(); at += 32) {
            for (int lane = 0; lane < 4; ++lane)
                m_sums[lane] = mixed(m_sums[lane], qFromLittleEndian<quint64>(bytes.data() + at + 8 * lane));
            m_word += 4;
        }
        for (; at + 8 <= bytes.size(); at += 8) {
            m_sums[m_word % 4] = mixed(m_sums[m_word % 4], qFromLittleEndian<quint64>(bytes.data() + at));
            ++m_word;
        }
        for (; at < bytes.size(); ++at)
            m_sums[0] = mixed(m_sums[0], quint8(bytes.at(at)));
    }
    quint64 result() const
    {
        quint64 sum = 0x243F6A8885A308D3ULL;
        for (const quint64 lane : m_sums)
            sum = mixed(sum, lane);
        return sum ^ (sum >> 29);
    }

private:
    static quint64 mixed(quint64 sum, quint64 word)
    {
        sum = (sum ^ word) * 0x9E3779B97F4A7C15ULL;
        return sum ^ (sum >> 32);
    }
    quint64 m_sums[4] = {0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL, 0xA4093822299F31D0ULL, 0x082EFA98EC4E6C89ULL};
    quint64 m_word = 0;
};
