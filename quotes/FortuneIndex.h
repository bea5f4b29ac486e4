// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// fortune's index of a collection, FILE.dat beside it as strfile writes it:
// a header of five 32-bit words in network byte order (version, count,
// longest, shortest, flags), then the delimiter character in a sixth.
namespace FortuneIndex {

// The header's 24 bytes; none where the index is missing, shorter or
// cannot be read, since fortune's index is an aid of fortune's, never a
// reason for a pick to fail.
std::optional<QByteArray> header(const QString &collectionPath);

// The header's 32-bit word at byte offset at.
quint32 word(const QByteArray &header, int at);

} // namespace FortuneIndex
