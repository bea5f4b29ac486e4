// SPDX-License-Identifier: GPL-3.0-or-later
#include "FortuneIndex.h"

#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/UserPaths.h"

// Fetches the start of the index beside a collection, from which word() takes single numbers; a
// runtime::Failure on the way ends as no header.
std::optional<QByteArray> FortuneIndex::header(const QString &collectionPath)
{
    constexpr qint64 headerLength = 24;
    const QString index = collectionPath + QLatin1String(".dat");
    if (!runtime::exists(index))
        return std::nullopt;
    try {
        runtime::ByteFile file(index);
        if (file.size() < headerLength)
            return std::nullopt;
        return file.readExactly(0, headerLength);
    } catch (const runtime::Failure &) {
        return std::nullopt;
    }
}

quint32 FortuneIndex::word(const QByteArray &header, int at)
{
    // Through quint8 first, since a signed char from 0x80 up would fill the higher bits; the bytes
    // 0, 0, 1, 2 give 258.
    const auto byte = [&header](int i) { return quint32(quint8(header.at(i))); };
    return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
}
