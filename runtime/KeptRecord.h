// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace runtime {

// A small kept file that runs at once share, rewritten in place: no
// temporary file and no rename per write. It holds two slots of a fixed
// size, each a record with its sequence number and a checksum; a write
// takes the file's lock and goes to the slot that does not hold the
// newest record. A write cut short by a crash spoils at most the slot it
// went to, so the newest whole record is always the one before or the new
// one, and a reader needs no lock: the checksum tells it a slot being
// written. Opened once, on construction; made, for the user alone, with
// its folder where they are missing. A file that the user may not write,
// such as one that root made in the user's folder, is replaced by one the
// user may; one that is no regular file (a folder, a FIFO) is never read
// nor written, and never waited for.
class KeptRecord
{
public:
    enum class Problem {
        None,
        Unopened,   // it cannot be opened or made (error())
        NotRegular, // it is a folder, a FIFO, a device or a socket
    };

    // magic: the first word of each slot, which names what it holds.
    KeptRecord(const QString &path, const QByteArray &magic);
    ~KeptRecord();
    KeptRecord(const KeptRecord &) = delete;
    KeptRecord &operator=(const KeptRecord &) = delete;

    Problem problem() const { return m_problem; }
    int error() const { return m_error; }

    // The newest whole record, or none. raw: the file's first bytes (up
    // to a bound) when it holds no whole record, for a reader that knows
    // an older form; empty for a file just made or empty.
    std::optional<QByteArray> read(QByteArray *raw = nullptr);

    // Under the file's lock, which it waits a second for at most: the
    // record that update makes of the newest one (none) and the file's
    // raw bytes becomes the newest. False when it cannot be written.
    bool rewrite(const std::function<QByteArray(const std::optional<QByteArray> &, const QByteArray &)> &update);

    // The room in each slot for a record.
    static constexpr qsizetype room = 3968;

private:
    struct Slot
    {
        quint64 sequence = 0;
        QByteArray record;
    };
    std::optional<Slot> newest(const QByteArray &bytes, int *slot) const;

    QByteArray m_magic;
    int m_fd = -1;
    int m_error = 0;
    Problem m_problem = Problem::None;
};

} // namespace runtime
