// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteIndex.h"

#include "quotes/QuoteGrammar.h"
#include "quotes/QuoteWalker.h"
#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/KeptFiles.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <optional>

// An entry of the cache, one file for each quote file, named by the quote
// file's device and number: a header that says which file, in which
// version, it was made from, then where each quotation begins, as 64-bit
// offsets. 8 bytes a quotation, a small part of any collection.
class QuoteIndex::Entry
{
public:
    std::unique_ptr<runtime::ByteFile> file;
    qint64 count = 0;
};

namespace {

constexpr char magic[8] = {'T', 'e', 'l', 'l', 'I', 'd', 'x', '\n'};
constexpr quint32 version = 1;
constexpr qint64 headerSize = 128;
constexpr qint64 checkedAt = 80;
constexpr qint64 headerCheckAt = 104;
// The bytes of the quote file that the entry checks: pieces at its start,
// its end and seven places between, so that a file rewritten with its old
// size and times put back is still told apart.
constexpr qint64 piece = 4096;
constexpr int places = 9;
constexpr qint64 offsetsPerWrite = 8192;

void put64(QByteArray &bytes, qint64 at, quint64 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

quint64 get64(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint64>(bytes.constData() + at);
}

QByteArray bytesCheck(runtime::ByteFile &file)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const qint64 size = file.size();
    // A small file is read whole, once.
    if (size <= piece * places) {
        hash.addData(file.readExactly(0, size));
        return hash.result();
    }
    for (int place = 0; place < places; ++place) {
        const qint64 at = qBound<qint64>(0, (size - piece) * place / (places - 1), qMax<qint64>(0, size - piece));
        hash.addData(file.readExactly(at, qMin(piece, size - at)));
    }
    return hash.result();
}

QByteArray headerCheck(const QByteArray &header)
{
    return QCryptographicHash::hash(QByteArrayView(header).first(headerCheckAt), QCryptographicHash::Sha1).left(8);
}

QByteArray headerFor(const runtime::FileStamp &stamp, QuoteKind::Kind kind, qint64 count, const QByteArray &check)
{
    QByteArray header(headerSize, '\0');
    std::copy(std::begin(magic), std::end(magic), header.begin());
    qToLittleEndian(version, header.data() + 8);
    qToLittleEndian(quint32(kind), header.data() + 12);
    put64(header, 16, stamp.device);
    put64(header, 24, stamp.inode);
    put64(header, 32, quint64(stamp.size));
    put64(header, 40, quint64(stamp.modifiedSeconds));
    put64(header, 48, quint64(stamp.modifiedNanoseconds));
    put64(header, 56, quint64(stamp.changedSeconds));
    put64(header, 64, quint64(stamp.changedNanoseconds));
    put64(header, 72, quint64(count));
    std::copy(check.begin(), check.end(), header.begin() + checkedAt);
    const QByteArray sum = headerCheck(header);
    std::copy(sum.begin(), sum.end(), header.begin() + headerCheckAt);
    return header;
}

QString entryPath(const runtime::FileStamp &stamp)
{
    return runtime::cacheFolder() + QStringLiteral("/%1-%2.index").arg(stamp.device, 0, 16).arg(stamp.inode, 0, 16);
}

} // namespace

QuoteIndex::QuoteIndex(runtime::ByteFile &file, QuoteKind::Kind kind)
    : m_file(file)
    , m_kind(kind)
{
}

QuoteIndex::~QuoteIndex() = default;

// The entry for the file as it is now, when the cache holds a sound one.
// Anything else, a missing, unreadable, short, foreign or stale entry, is
// passed over without a word.
static std::unique_ptr<QuoteIndex::Entry> openEntry(runtime::ByteFile &file, QuoteKind::Kind kind,
                                                    const runtime::FileStamp &stamp)
{
    try {
        auto entry = std::make_unique<QuoteIndex::Entry>();
        entry->file = std::make_unique<runtime::ByteFile>(entryPath(stamp));
        if (entry->file->size() < headerSize)
            return nullptr;
        const QByteArray header = entry->file->readExactly(0, headerSize);
        const qint64 count = qint64(get64(header, 72));
        if (header.left(8) != QByteArrayView(magic, 8) || qFromLittleEndian<quint32>(header.constData() + 8) != version
            || header.mid(headerCheckAt, 8) != headerCheck(header) || count < 0
            || count > (entry->file->size() - headerSize) / 8 || entry->file->size() != headerSize + 8 * count)
            return nullptr;
        if (header != headerFor(stamp, kind, count, bytesCheck(file)))
            return nullptr;
        entry->count = count;
        return entry;
    } catch (const runtime::Failure &) {
        return nullptr;
    }
}

void QuoteIndex::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const std::optional<runtime::FileStamp> stamp = runtime::stampOf(m_file);
    if (stamp) {
        m_entry = openEntry(m_file, m_kind, *stamp);
        if (m_entry) {
            m_count = m_entry->count;
            return;
        }
    }
    // Walk the file, and keep what the walk finds for the next pick. A
    // cache that cannot be written leaves the walk's count alone.
    std::unique_ptr<runtime::KeptFileWriter> writer;
    if (stamp) {
        writer = std::make_unique<runtime::KeptFileWriter>(entryPath(*stamp));
        writer->write(QByteArray(headerSize, '\0'));
    }
    QuoteWalker walker(m_file, m_kind, QuoteWalker::Order::File);
    WalkedQuotation quotation;
    QByteArray offsets;
    qint64 count = 0;
    while (walker.next(quotation)) {
        ++count;
        if (!writer)
            continue;
        offsets.append(8, '\0');
        put64(offsets, offsets.size() - 8, quint64(quotation.begin));
        if (offsets.size() >= offsetsPerWrite * 8) {
            writer->write(offsets);
            offsets.clear();
        }
    }
    m_count = count;
    if (!writer)
        return;
    try {
        if (writer->write(offsets) && writer->writeAt(0, headerFor(*stamp, m_kind, count, bytesCheck(m_file)))
            && writer->commit()) {
            // The file as it is now may have changed while it was walked:
            // only an entry that still matches it serves.
            m_entry = openEntry(m_file, m_kind, *stamp);
            if (m_entry && m_entry->count != m_count)
                m_entry.reset();
        }
    } catch (const runtime::Failure &) {
        m_entry.reset();
    }
}

qint64 QuoteIndex::count()
{
    load();
    return m_count;
}

qint64 QuoteIndex::begin(qint64 i)
{
    load();
    if (m_entry) {
        try {
            // The offset with its neighbours: each must be a place where a
            // quotation can begin, in order, or the entry is not trusted.
            const qint64 from = qMax<qint64>(0, i - 1);
            const qint64 to = qMin(m_count - 1, i + 1);
            const QByteArray bytes = m_entry->file->readExactly(headerSize + 8 * from, 8 * (to - from + 1));
            qint64 previous = -1;
            bool sound = true;
            qint64 wanted = -1;
            for (qint64 at = from; at <= to && sound; ++at) {
                const qint64 offset = qint64(get64(bytes, 8 * (at - from)));
                sound = offset > previous && QuoteGrammar::mayBegin(m_file, m_kind, offset, at == 0);
                previous = offset;
                if (at == i)
                    wanted = offset;
            }
            if (sound && wanted >= 0)
                return wanted;
        } catch (const runtime::Failure &) {
        }
        // A bad entry: gone, so that the next pick makes a sound one.
        runtime::removeKeptFile(m_entry->file->path());
        m_entry.reset();
    }
    return walkTo(i);
}

qint64 QuoteIndex::walkTo(qint64 i)
{
    QuoteWalker walker(m_file, m_kind, QuoteWalker::Order::File);
    WalkedQuotation quotation;
    for (qint64 at = 0; walker.next(quotation); ++at) {
        if (at == i)
            return quotation.begin;
    }
    return 0;
}
