// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteIndex.h"

#include "quotes/BytesCheck.h"
#include "quotes/QuoteGrammar.h"
#include "quotes/QuoteWalker.h"
#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/KeptFiles.h"
#include "runtime/Paths.h"

#include <QHash>
#include <QMutex>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <deque>
#include <limits>
#include <vector>

// An entry of the cache, one file for each quote file, named by the quote
// file's device and number: a header that says which file, in which
// version, it was made from and what belongs to it; then where each
// quotation begins, as 64-bit offsets, 8 bytes a quotation, a small part of
// any collection; then, once a limit has asked for them, the measures of
// each quotation (measureSize bytes each); and last the name of the quote
// file, by which a later tidying tells whether the file is still there.
namespace {

constexpr char magic[8] = {'T', 'e', 'l', 'l', 'I', 'd', 'x', '\n'};
constexpr quint32 version = 3;
constexpr qint64 headerSize = 128;
constexpr qint64 encodingAt = 96;
constexpr qint64 encodingRoom = 24;
constexpr qint64 headerCheckAt = 120;
constexpr qint64 offsetSize = 8;
// Where it begins and its starts, 64 bits each, then its characters, lines
// and bytes, 32 bits each, the most standing for any more: no limit reaches
// that far.
constexpr qint64 measureSize = 28;
constexpr qint64 longestName = 64 * 1024;
constexpr qint64 recordsPerWrite = 8192;
// Measures read at a time: a few pages, which the heap serves again for
// each piece, so that a count over many files touches no new memory.
constexpr qint64 measuresPerRead = 1024;
constexpr quint32 rotatedFlag = 1;
constexpr quint32 encodingKnownFlag = 2;
constexpr quint32 measuredFlag = 4;
constexpr QByteArrayView entrySuffix{".index"};

void put64(QByteArray &bytes, qint64 at, quint64 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

quint64 get64(QByteArrayView bytes, qint64 at)
{
    return qFromLittleEndian<quint64>(bytes.data() + at);
}

quint32 get32(QByteArrayView bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

QByteArray headerCheck(QByteArrayView header)
{
    BytesCheck check;
    check.add(header.first(headerCheckAt));
    QByteArray sum(8, '\0');
    qToLittleEndian(check.result(), sum.data());
    return sum;
}

// What a header says.
struct Header
{
    runtime::FileStamp stamp;
    QuoteKind::Kind kind = QuoteKind::QuoteFormat;
    qint64 count = 0;
    qint64 measured = 0;
    Quote::FileFacts facts;
    qint64 nameLength = 0;

    // What the measures' bytes must give (BytesCheck).
    quint64 measuresCheck = 0;

    qint64 entrySize() const { return headerSize + offsetSize * count + measureSize * measured + nameLength; }
    qint64 nameAt() const { return entrySize() - nameLength; }
    qint64 measuresAt() const { return headerSize + offsetSize * count; }
};

QByteArray headerBytes(const Header &header)
{
    QByteArray bytes(headerSize, '\0');
    std::copy(std::begin(magic), std::end(magic), bytes.begin());
    qToLittleEndian(version, bytes.data() + 8);
    qToLittleEndian(quint32(header.kind), bytes.data() + 12);
    const runtime::FileStamp &stamp = header.stamp;
    put64(bytes, 16, stamp.device);
    put64(bytes, 24, stamp.inode);
    put64(bytes, 32, quint64(stamp.size));
    put64(bytes, 40, quint64(stamp.modifiedSeconds));
    put64(bytes, 48, quint64(stamp.modifiedNanoseconds));
    put64(bytes, 56, quint64(stamp.changedSeconds));
    put64(bytes, 64, quint64(stamp.changedNanoseconds));
    put64(bytes, 72, quint64(header.count));
    put64(bytes, 80, header.measuresCheck);
    const quint32 flags = (header.facts.rotated ? rotatedFlag : 0)
                          | (header.facts.encodingKnown ? encodingKnownFlag : 0)
                          | (header.measured > 0 ? measuredFlag : 0);
    qToLittleEndian(flags, bytes.data() + 88);
    qToLittleEndian(quint32(header.nameLength), bytes.data() + 92);
    std::copy(header.facts.encoding.begin(), header.facts.encoding.end(), bytes.begin() + encodingAt);
    const QByteArray sum = headerCheck(bytes);
    std::copy(sum.begin(), sum.end(), bytes.begin() + headerCheckAt);
    return bytes;
}

// The header's fields, when they are sound for an entry of entrySize bytes.
std::optional<Header> parseHeader(QByteArrayView bytes, qint64 entrySize)
{
    if (bytes.size() != headerSize || bytes.first(8) != QByteArrayView(magic, 8) || get32(bytes, 8) != version
        || bytes.sliced(headerCheckAt, 8) != headerCheck(bytes))
        return std::nullopt;
    Header header;
    const quint32 kind = get32(bytes, 12);
    // The last of the kinds.
    if (kind > QuoteKind::CrLfParagraphs)
        return std::nullopt;
    header.kind = QuoteKind::Kind(kind);
    header.stamp = runtime::FileStamp{get64(bytes, 16),         get64(bytes, 24),         qint64(get64(bytes, 32)),
                                      qint64(get64(bytes, 40)), qint64(get64(bytes, 48)), qint64(get64(bytes, 56)),
                                      qint64(get64(bytes, 64))};
    header.count = qint64(get64(bytes, 72));
    header.measuresCheck = get64(bytes, 80);
    const quint32 flags = get32(bytes, 88);
    header.measured = (flags & measuredFlag) != 0 ? header.count : 0;
    header.nameLength = get32(bytes, 92);
    header.facts.rotated = (flags & rotatedFlag) != 0;
    header.facts.encodingKnown = (flags & encodingKnownFlag) != 0;
    const QByteArrayView encoding = bytes.sliced(encodingAt, encodingRoom);
    header.facts.encoding =
        encoding.first(std::find(encoding.begin(), encoding.end(), '\0') - encoding.begin()).toByteArray();
    const qint64 most = std::numeric_limits<qint64>::max() / 64;
    if (header.count < 0 || header.count > most || header.nameLength > longestName || header.entrySize() != entrySize)
        return std::nullopt;
    return header;
}

// Whether an entry of that header is one of the file as its stamp says it
// is now, of the given kind or of any.
bool serves(const Header &header, const runtime::FileStamp &stamp, std::optional<QuoteKind::Kind> kind)
{
    return header.stamp == stamp && (!kind || header.kind == *kind);
}

QString entryPathIn(const QString &folder, const runtime::FileStamp &stamp)
{
    // Written out by hand: a pick from a folder names an entry for each file.
    char name[2 * 16 + 2 + 8];
    char *at = name;
    const auto hex = [&at](quint64 value) {
        char digits[16];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value & 0xf];
            value >>= 4;
        } while (value != 0);
        while (count > 0)
            *at++ = digits[--count];
    };
    *at++ = '/';
    hex(stamp.device);
    *at++ = '-';
    hex(stamp.inode);
    at = std::copy(entrySuffix.begin(), entrySuffix.end(), at);
    return folder + QLatin1String(name, at - name);
}

QString entryPath(const runtime::FileStamp &stamp)
{
    return entryPathIn(runtime::cacheFolder(), stamp);
}

qint64 nanosecondsNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The headers of the entries this run has read, by the entry's path: a
// pick reads an entry once, however often its parts ask for it.
class ReadHeaders
{
public:
    struct Read
    {
        QByteArray bytes;
        Header header;
    };
    std::optional<Read> find(const QString &entry)
    {
        const QMutexLocker locker(&m_mutex);
        const auto found = m_headers.constFind(entry);
        if (found == m_headers.constEnd())
            return std::nullopt;
        return *found;
    }
    void keep(const QString &entry, const QByteArray &bytes, const Header &header)
    {
        const QMutexLocker locker(&m_mutex);
        m_headers.insert(entry, Read{bytes, header});
    }
    void forget(const QString &entry)
    {
        const QMutexLocker locker(&m_mutex);
        m_headers.remove(entry);
    }

private:
    QMutex m_mutex;
    QHash<QString, Read> m_headers;
};

ReadHeaders &readHeaders()
{
    static ReadHeaders headers;
    return headers;
}

// The entry's file goes, and what this run read of it.
void removeEntry(const QString &entry)
{
    runtime::removeKeptFile(entry);
    readHeaders().forget(entry);
}

// Keeps the cache folder tidy whenever an entry is written, under the
// folder's lock. The first time in a run it sweeps the leftovers of killed
// writers and looks at every entry: those that are not sound, or whose
// quote file is gone or has changed, go. From then on it knows the entries
// of the folder, and at each entry written looks again at a few of them in
// turn (every one where they are few), so that the first pick from
// thousands of files costs one look at the folder, not one a file. Then
// the entries used longest ago go until the rest keep under the bound; the
// one just written stays, however large.
class CacheTidying
{
public:
    void written(const QString &entry, const QByteArray &fileName, qint64 size, const runtime::FileStamp &stamp)
    {
        const QMutexLocker locker(&m_mutex);
        m_stamp = stamp;
        const QString folder = runtime::cacheFolder();
        const runtime::KeptFolderLock lock(folder);
        if (!lock.isHeld())
            return;
        if (folder != m_folder) {
            m_folder = folder;
            runtime::sweepLeftovers(folder);
            look(entry);
        }
        // The entries of the file's earlier versions: a file saved by
        // rename has a new number, and so another entry.
        for (auto known = m_known.begin(); known != m_known.end();) {
            if (known.key() != entry && known->fileName == fileName) {
                removeEntry(known.key());
                known = m_known.erase(known);
            } else {
                ++known;
            }
        }
        for (qsizetype looked = 0; looked < lookedAgain && !m_turns.empty(); ++looked) {
            const QString next = m_turns.front();
            m_turns.pop_front();
            const auto known = m_known.constFind(next);
            if (known == m_known.constEnd())
                continue;
            if (next != entry && !stillServes(known->fileName, known->stamp)) {
                removeEntry(next);
                m_known.remove(next);
                continue;
            }
            m_turns.push_back(next);
        }
        if (!m_known.contains(entry))
            m_turns.push_back(entry);
        m_known.insert(entry, Known{fileName, m_stamp, size, nanosecondsNow()});
        keepUnderBound(entry);
    }

    void setBound(qint64 bytes)
    {
        const QMutexLocker locker(&m_mutex);
        m_bound = bytes;
    }

private:
    // How many known entries each entry written looks at again.
    static constexpr qsizetype lookedAgain = 16;

    struct Known
    {
        QByteArray fileName;
        runtime::FileStamp stamp;
        qint64 size = 0;
        qint64 lastUse = 0;
    };

    static bool stillServes(const QByteArray &fileName, const runtime::FileStamp &stamp)
    {
        // A name that is not absolute cannot be looked at again.
        if (!fileName.startsWith('/'))
            return true;
        const std::optional<runtime::FileStamp> now = runtime::stampOfPath(runtime::fileNameText(fileName));
        return now && *now == stamp;
    }

    void look(const QString &written)
    {
        const runtime::FileStamp writtenStamp = m_stamp;
        m_known.clear();
        m_turns.clear();
        for (const runtime::KeptEntry &found : runtime::keptEntries(m_folder, entrySuffix)) {
            if (found.path == written)
                continue;
            const std::optional<QByteArray> fileName = fileNameOf(found.path);
            if (!fileName || !stillServes(*fileName, m_stamp)) {
                removeEntry(found.path);
                continue;
            }
            m_known.insert(found.path, Known{*fileName, m_stamp, found.size, found.lastUse});
            m_turns.push_back(found.path);
        }
        m_stamp = writtenStamp;
    }

    // The name of the quote file of a sound entry, with its stamp in
    // m_stamp; none for any other file.
    std::optional<QByteArray> fileNameOf(const QString &entry)
    {
        try {
            runtime::ByteFile file(entry);
            if (file.size() < headerSize)
                return std::nullopt;
            const std::optional<Header> header = parseHeader(file.readExactly(0, headerSize), file.size());
            if (!header)
                return std::nullopt;
            m_stamp = header->stamp;
            return file.readExactly(header->nameAt(), header->nameLength);
        } catch (const runtime::Failure &) {
            return std::nullopt;
        }
    }

    void keepUnderBound(const QString &written)
    {
        qint64 total = 0;
        std::vector<std::pair<qint64, QString>> byUse;
        for (auto known = m_known.cbegin(); known != m_known.cend(); ++known) {
            total += known->size;
            if (known.key() != written)
                byUse.emplace_back(known->lastUse, known.key());
        }
        if (total <= m_bound)
            return;
        std::sort(byUse.begin(), byUse.end());
        for (const auto &[lastUse, entry] : byUse) {
            if (total <= m_bound)
                break;
            total -= m_known.value(entry).size;
            removeEntry(entry);
            m_known.remove(entry);
        }
    }

    QMutex m_mutex;
    QString m_folder;
    QHash<QString, Known> m_known;
    std::deque<QString> m_turns;
    runtime::FileStamp m_stamp;
    qint64 m_bound = QuoteIndex::maxCacheBytes;
};

CacheTidying &tidying()
{
    static CacheTidying tidy;
    return tidy;
}

quint32 saturated(qint64 value)
{
    return quint32(qBound<qint64>(0, value, std::numeric_limits<quint32>::max()));
}

qint64 unsaturated(quint32 value)
{
    return value == std::numeric_limits<quint32>::max() ? std::numeric_limits<qint64>::max() : qint64(value);
}

void putMeasured(QByteArray &records, const QuoteIndex::Measured &measured)
{
    const qsizetype at = records.size();
    records.resize(at + measureSize);
    put64(records, at, quint64(measured.begin));
    put64(records, at + 8, quint64(measured.starts));
    qToLittleEndian(saturated(measured.measures.chars), records.data() + at + 16);
    qToLittleEndian(saturated(measured.measures.lines), records.data() + at + 20);
    qToLittleEndian(saturated(measured.measures.bytes), records.data() + at + 24);
}

QuoteIndex::Measured getMeasured(QByteArrayView records, qint64 at)
{
    QuoteIndex::Measured measured;
    measured.begin = qint64(get64(records, at));
    measured.starts = qint64(get64(records, at + 8));
    measured.measures.chars = unsaturated(get32(records, at + 16));
    measured.measures.lines = unsaturated(get32(records, at + 20));
    measured.measures.bytes = unsaturated(get32(records, at + 24));
    return measured;
}

} // namespace

class QuoteIndex::Entry
{
public:
    QString path;
    QByteArray headerBytes;
    Header header;

    // The entry file, opened when it is first read: a count needs the
    // header alone, which this run may have read already. Throws
    // runtime::Failure when the file is no longer the entry that was read.
    runtime::ByteFile &file()
    {
        if (!m_file) {
            auto opened = std::make_unique<runtime::ByteFile>(path);
            const QByteArray bytes = opened->readExactly(0, qMin(opened->size(), headerSize));
            if (bytes != headerBytes) {
                // Another run may have written it again since, as sound.
                const std::optional<Header> now = parseHeader(bytes, opened->size());
                if (!now || !(now->stamp == header.stamp) || now->kind != header.kind || now->count != header.count)
                    throw runtime::Failure(QString());
                header = *now;
                headerBytes = bytes;
                readHeaders().keep(path, bytes, header);
            } else if (opened->size() != header.entrySize()) {
                throw runtime::Failure(QString());
            }
            m_file = std::move(opened);
        }
        return *m_file;
    }

private:
    std::unique_ptr<runtime::ByteFile> m_file;
};

// The entry for the file as it is now, when the cache holds a sound one;
// of the given kind, or of any. Anything else, a missing, unreadable,
// short, foreign or stale entry, is passed over without a word.
static std::unique_ptr<QuoteIndex::Entry> openEntry(const runtime::FileStamp &stamp,
                                                    std::optional<QuoteKind::Kind> kind)
{
    auto entry = std::make_unique<QuoteIndex::Entry>();
    entry->path = entryPath(stamp);
    if (const std::optional<ReadHeaders::Read> known = readHeaders().find(entry->path)) {
        // Read and found sound before in this run: the stamp tells whether
        // it is still the file's; else it may have been written anew since.
        if (serves(known->header, stamp, kind)) {
            entry->headerBytes = known->bytes;
            entry->header = known->header;
            return entry;
        }
        readHeaders().forget(entry->path);
    }
    const std::optional<runtime::KeptHead> head = runtime::readKeptHead(entry->path, headerSize);
    if (!head)
        return nullptr;
    const std::optional<Header> header = parseHeader(head->bytes, head->size);
    if (!header || !serves(*header, stamp, kind))
        return nullptr;
    entry->headerBytes = head->bytes;
    entry->header = *header;
    readHeaders().keep(entry->path, entry->headerBytes, *header);
    if (nanosecondsNow() - head->lastUse >= runtime::usedAgain)
        runtime::markKeptFileUsed(entry->path);
    return entry;
}

QuoteIndex::QuoteIndex(runtime::ByteFile &file, QuoteKind::Kind kind)
    : m_file(file)
    , m_kind(kind)
{
}

QuoteIndex::~QuoteIndex() = default;

void QuoteIndex::setCacheBound(qint64 bytes)
{
    tidying().setBound(bytes);
}

std::optional<qint64> QuoteIndex::knownCount(const QString &path, QuoteKind::Kind kind)
{
    const std::optional<runtime::FileStamp> stamp = runtime::stampOfPath(path);
    if (!stamp)
        return std::nullopt;
    const std::optional<ReadHeaders::Read> known = readHeaders().find(entryPath(*stamp));
    if (!known || !serves(known->header, *stamp, kind))
        return std::nullopt;
    return known->header.count;
}

std::optional<QuoteKind::Kind> QuoteIndex::knownKind(runtime::ByteFile &file)
{
    const std::unique_ptr<Entry> entry = openEntry(file.stampAtOpen(), std::nullopt);
    if (!entry)
        return std::nullopt;
    return entry->header.kind;
}

void QuoteIndex::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const runtime::FileStamp stamp = m_file.stampAtOpen();
    m_entry = openEntry(stamp, m_kind);
    if (m_entry) {
        m_count = m_entry->header.count;
        m_facts = m_entry->header.facts;
        return;
    }
    // Walk the file, and keep what the walk finds for the next pick. A
    // cache that cannot be written leaves the walk's count alone.
    runtime::KeptFileWriter writer(entryPath(stamp));
    writer.write(QByteArray(headerSize, '\0'));
    QuoteWalker walker(m_file, m_kind, QuoteWalker::Order::File);
    WalkedQuotation quotation;
    QByteArray offsets;
    qint64 count = 0;
    while (walker.next(quotation)) {
        ++count;
        offsets.append(offsetSize, '\0');
        put64(offsets, offsets.size() - offsetSize, quint64(quotation.begin));
        if (offsets.size() >= recordsPerWrite * offsetSize) {
            writer.write(offsets);
            offsets.clear();
        }
    }
    m_count = count;
    try {
        Header header;
        header.stamp = stamp;
        header.kind = m_kind;
        header.count = count;
        header.facts = Quote::factsOf(m_file, m_kind);
        m_facts = header.facts;
        const QByteArray name = runtime::fileNameBytes(m_file.path());
        header.nameLength = name.size() <= longestName ? name.size() : 0;
        // A file that changed while it was walked may hold anything: no
        // entry is kept of it.
        const std::optional<runtime::FileStamp> after = runtime::stampOf(m_file);
        if (after && *after == stamp && writer.write(offsets) && writer.write(name.first(header.nameLength))
            && writer.writeAt(0, headerBytes(header)) && writer.commit()) {
            tidying().written(entryPath(stamp), name, header.entrySize(), stamp);
            m_entry = openEntry(stamp, m_kind);
            if (m_entry && m_entry->header.count != m_count)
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

Quote QuoteIndex::quote(QByteArray text)
{
    load();
    if (!m_facts)
        return Quote::read(m_file, m_kind, std::move(text));
    return Quote::read(m_file, m_kind, std::move(text), *m_facts);
}

void QuoteIndex::dropEntry()
{
    if (!m_entry)
        return;
    removeEntry(m_entry->path);
    m_entry.reset();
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
            const QByteArray bytes =
                m_entry->file().readExactly(headerSize + offsetSize * from, offsetSize * (to - from + 1));
            qint64 previous = -1;
            bool sound = true;
            qint64 wanted = -1;
            for (qint64 at = from; at <= to && sound; ++at) {
                const qint64 offset = qint64(get64(bytes, offsetSize * (at - from)));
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
        dropEntry();
    }
    return walkTo(i);
}

std::optional<std::vector<qint64>> QuoteIndex::numbersOf(const std::vector<qint64> &begins)
{
    load();
    if (!m_entry || m_count > mostNumbered)
        return std::nullopt;
    try {
        runtime::ByteFile &file = m_entry->file();
        std::vector<qint64> offsets;
        offsets.reserve(size_t(m_count));
        for (qint64 done = 0; done < m_count;) {
            const qint64 records = qMin(recordsPerWrite, m_count - done);
            const QByteArray bytes = file.readExactly(headerSize + offsetSize * done, offsetSize * records);
            for (qint64 at = 0; at < records; ++at) {
                const auto offset = qint64(get64(bytes, offsetSize * at));
                if (!offsets.empty() && offset <= offsets.back())
                    return std::nullopt;
                offsets.push_back(offset);
            }
            done += records;
        }
        // The places are in order, so each begins at one number only.
        std::vector<qint64> numbers;
        numbers.reserve(begins.size());
        for (const qint64 begin : begins) {
            const auto found = std::lower_bound(offsets.begin(), offsets.end(), begin);
            if (found == offsets.end() || *found != begin)
                return std::nullopt;
            numbers.push_back(qint64(found - offsets.begin()));
        }
        return numbers;
    } catch (const runtime::Failure &) {
        return std::nullopt;
    }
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

bool QuoteIndex::walkMeasured(const std::function<void(const Block &)> &visit, bool trustCache, bool measure)
{
    if (!measure) {
        Block block;
        QuoteWalker walker(m_file, m_kind);
        WalkedQuotation quotation;
        while (walker.next(quotation)) {
            block.push_back(Measured{quotation.begin, quotation.starts, QuoteMeasures()});
            if (qint64(block.size()) >= recordsPerWrite) {
                visit(block);
                block.clear();
            }
        }
        if (!block.empty())
            visit(block);
        return true;
    }
    load();
    if (m_entry) {
        try {
            m_entry->file();
        } catch (const runtime::Failure &) {
            dropEntry();
        }
    }
    if (trustCache && m_entry && m_entry->header.measured > 0)
        return readMeasures(visit);
    measureAndKeep(visit);
    return true;
}

bool QuoteIndex::readMeasures(const std::function<void(const Block &)> &visit)
{
    try {
        runtime::ByteFile &file = m_entry->file();
        const qint64 measured = m_entry->header.measured;
        BytesCheck check;
        Block block;
        block.reserve(size_t(qMin(measuresPerRead, measured)));
        for (qint64 done = 0; done < measured;) {
            const qint64 records = qMin(measuresPerRead, measured - done);
            const QByteArray bytes =
                file.readExactly(m_entry->header.measuresAt() + measureSize * done, measureSize * records);
            check.add(bytes);
            block.clear();
            for (qint64 at = 0; at < records; ++at) {
                const Measured one = getMeasured(bytes, measureSize * at);
                if (one.begin < 0 || one.begin >= m_file.size() || one.starts < 0)
                    throw runtime::Failure(QString());
                block.push_back(one);
            }
            visit(block);
            done += records;
        }
        if (check.result() != m_entry->header.measuresCheck)
            throw runtime::Failure(QString());
        return true;
    } catch (const runtime::Failure &) {
        dropEntry();
        return false;
    }
}

// A writer of the entry anew, with the offsets of the one there is, for the
// measures to follow; none where that cannot be.
static std::unique_ptr<runtime::KeptFileWriter> measuresWriter(QuoteIndex::Entry &entry)
{
    try {
        runtime::ByteFile &file = entry.file();
        auto writer = std::make_unique<runtime::KeptFileWriter>(entry.path);
        writer->write(QByteArray(headerSize, '\0'));
        const qint64 count = entry.header.count;
        for (qint64 done = 0; done < count && writer->isOpen();) {
            const qint64 records = qMin(recordsPerWrite, count - done);
            writer->write(file.readExactly(headerSize + offsetSize * done, offsetSize * records));
            done += records;
        }
        return writer;
    } catch (const runtime::Failure &) {
        return nullptr;
    }
}

void QuoteIndex::measureAndKeep(const std::function<void(const Block &)> &visit)
{
    // Each quotation read once, and its measures kept in a new entry that
    // holds the offsets of the one there is.
    std::unique_ptr<runtime::KeptFileWriter> writer;
    if (m_entry && m_entry->header.measured == 0)
        writer = measuresWriter(*m_entry);
    QuoteWalker walker(m_file, m_kind);
    WalkedQuotation quotation;
    Block block;
    QByteArray records;
    qint64 measured = 0;
    BytesCheck check;
    while (walker.next(quotation)) {
        Measured one{quotation.begin, quotation.starts, QuoteMeasures::beyondAll()};
        try {
            one.measures = QuoteMeasures::of(quote(QuoteGrammar::quoteTextFrom(m_file, m_kind, quotation.begin)));
        } catch (const runtime::Failure &) {
            // Longer than any quotation shown: it fits no limit.
        }
        block.push_back(one);
        if (qint64(block.size()) >= recordsPerWrite) {
            visit(block);
            block.clear();
        }
        ++measured;
        if (!writer)
            continue;
        putMeasured(records, one);
        if (records.size() >= recordsPerWrite * measureSize) {
            check.add(records);
            writer->write(records);
            records.clear();
        }
    }
    if (!block.empty())
        visit(block);
    if (!writer || measured != m_count)
        return;
    try {
        Header header = m_entry->header;
        const QByteArray name = m_entry->file().readExactly(header.nameAt(), header.nameLength);
        header.measured = measured;
        check.add(records);
        header.measuresCheck = check.result();
        const std::optional<runtime::FileStamp> after = runtime::stampOf(m_file);
        if (after && *after == header.stamp && writer->write(records) && writer->write(name)
            && writer->writeAt(0, headerBytes(header)) && writer->commit()) {
            const QString path = m_entry->path;
            readHeaders().forget(path);
            tidying().written(path, name, header.entrySize(), header.stamp);
            m_entry = openEntry(header.stamp, m_kind);
        }
    } catch (const runtime::Failure &) {
        m_entry.reset();
    }
}
