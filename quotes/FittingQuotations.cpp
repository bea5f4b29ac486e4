// SPDX-License-Identifier: GPL-3.0-or-later
#include "FittingQuotations.h"

#include "quotes/BytesCheck.h"
#include "runtime/KeptFiles.h"
#include "runtime/Paths.h"

#include <QtEndian>

#include <algorithm>

namespace {

// A record: its magic and version, the length of its key and the key (the
// limits, then for each file its kind, stamp and name), how many fitting
// quotations each file has, those quotations (where each begins, its
// starts and its number, 64 bits each), and a check of all before it.
constexpr char magic[8] = {'T', 'e', 'l', 'l', 'F', 'i', 't', '\n'};
// find() refuses a record with any other number here, so a change to the layout below needs a new
// one.
constexpr quint32 version = 1;
// 8 bytes of magic, 4 of version and 4 of key length; the key begins right after them.
constexpr qint64 headLength = 16;
constexpr qint64 fittingSize = 24;
constexpr qint64 checkSize = 8;
constexpr QByteArrayView recordSuffix{".fits"};

// Little-endian on every machine, as get64() reads it back; the old size is taken first, since it
// is where the new bytes go.
void add64(QByteArray &bytes, quint64 value)
{
    const qsizetype at = bytes.size();
    bytes.resize(at + 8);
    qToLittleEndian(value, bytes.data() + at);
}

void add32(QByteArray &bytes, quint32 value)
{
    const qsizetype at = bytes.size();
    bytes.resize(at + 4);
    qToLittleEndian(value, bytes.data() + at);
}

quint64 get64(QByteArrayView bytes, qint64 at)
{
    return qFromLittleEndian<quint64>(bytes.data() + at);
}

// What a record is for. Its name comes from the limits and the files'
// names and kinds, so that a set of files that changes keeps one record;
// the stamps make the rest of the key.
QByteArray keyOf(const QList<QuoteSources::File> &files, const PickOptions &options, bool stamps)
{
    QByteArray key;
    add64(key, quint64(options.maxLines));
    add64(key, quint64(options.maxChars));
    add32(key, quint32(options.length));
    // The boundary counts as 0 where the length is Any, so that picks differing in nothing but an
    // unused boundary share one record.
    add64(key, quint64(options.length == PickOptions::Length::Any ? 0 : options.lengthBoundary));
    add64(key, quint64(files.size()));
    for (const QuoteSources::File &file : files) {
        add32(key, quint32(file.kind));
        if (stamps) {
            const runtime::FileStamp &stamp = file.stamp;
            for (const qint64 value : {qint64(stamp.device), qint64(stamp.inode), stamp.size, stamp.modifiedSeconds,
                                       stamp.modifiedNanoseconds, stamp.changedSeconds, stamp.changedNanoseconds})
                add64(key, quint64(value));
        }
        const QByteArray name = runtime::fileNameBytes(file.path);
        // The size goes before the name, so that where one name ends and the next file's fields
        // begin is never in doubt.
        add64(key, quint64(name.size()));
        key += name;
    }
    return key;
}

QString recordPath(const QList<QuoteSources::File> &files, const PickOptions &options)
{
    // The check serves as a hash here: 16 hex digits, padded with zeros. Two keys that met in one
    // name would only displace each other's record, since find() compares the whole key.
    BytesCheck check;
    check.add(keyOf(files, options, false));
    return runtime::cacheFolder() + QLatin1Char('/')
           + QString::number(check.result(), 16).rightJustified(16, QLatin1Char('0')) + QLatin1String(recordSuffix);
}

// The latest records stay, the one just written among them.
void keepTheLatest(const QString &written)
{
    QList<runtime::KeptEntry> records = runtime::keptEntries(runtime::cacheFolder(), recordSuffix);
    if (records.size() <= FittingQuotations::mostRecords)
        return;
    std::sort(records.begin(), records.end(),
              [](const runtime::KeptEntry &a, const runtime::KeptEntry &b) { return a.lastUse > b.lastUse; });
    // The record just written counts from the start, wherever equal times of use put it in the
    // order: of 33 records, it and the 31 latest others stay and one goes.
    qsizetype kept = 1;
    for (const runtime::KeptEntry &record : std::as_const(records)) {
        if (record.path == written)
            continue;
        if (kept < FittingQuotations::mostRecords)
            ++kept;
        else
            runtime::removeKeptFile(record.path);
    }
}

} // namespace

std::optional<FittingQuotations> FittingQuotations::find(const QList<QuoteSources::File> &files,
                                                         const PickOptions &options)
{
    const QByteArray key = keyOf(files, options, true);
    // Offsets follow from the key expected, not from the one in the file. One file with a 20-byte
    // name makes a key of 36 + 68 + 20 = 124 bytes: counts at 140, quotations at 148.
    const qint64 countsAt = headLength + key.size();
    const qint64 fittingAt = countsAt + 8 * qint64(files.size());
    bool missing = false;
    const std::optional<QByteArray> read =
        runtime::readKeptFile(recordPath(files, options), fittingAt + fittingSize * mostKept + checkSize, &missing);
    // The shortest sound record has its counts and its check but no quotations. Past this test,
    // the fixed offsets read below lie within the bytes.
    if (!read || read->size() < fittingAt + checkSize)
        return std::nullopt;
    const QByteArray &bytes = *read;
    BytesCheck check;
    check.add(QByteArrayView(bytes).first(bytes.size() - checkSize));
    // The path leaves the stamps out, so a record of files that have changed since is found here
    // too; comparing the key, stamps included, turns it down.
    if (bytes.first(8) != QByteArrayView(magic, 8) || qFromLittleEndian<quint32>(bytes.constData() + 8) != version
        || qint64(qFromLittleEndian<quint32>(bytes.constData() + 12)) != key.size()
        || QByteArrayView(bytes).sliced(headLength, key.size()) != key
        || get64(bytes, bytes.size() - checkSize) != check.result())
        return std::nullopt;
    FittingQuotations kept;
    qint64 at = fittingAt;
    for (size_t file = 0; file < size_t(files.size()); ++file) {
        const qint64 count = qint64(get64(bytes, countsAt + 8 * qint64(file)));
        // A count over the signed range turns negative and is refused; the bound by mostKept comes
        // before the product, which thus cannot overflow.
        if (count < 0 || count > mostKept || bytes.size() - checkSize - at < fittingSize * count)
            return std::nullopt;
        std::vector<Fitting> fitting;
        std::vector<qint64> numbers;
        bool numbered = true;
        fitting.reserve(size_t(count));
        for (qint64 i = 0; i < count; ++i, at += fittingSize) {
            const Fitting one{qint64(get64(bytes, at)), qint64(get64(bytes, at + 8)), qint64(get64(bytes, at + 16))};
            // A number of -1 passes, as it stands for one not known; a beginning at or past the
            // file's end does not.
            if (one.begin < 0 || one.begin >= files.at(qsizetype(file)).stamp.size || one.starts < 0 || one.number < -1)
                return std::nullopt;
            fitting.push_back(one);
            numbered = numbered && one.number >= 0;
            numbers.push_back(one.number);
        }
        // Sorted for the binary search in fits(); the quotations themselves keep the order they
        // were written in.
        std::sort(numbers.begin(), numbers.end());
        kept.m_fitting.push_back(std::move(fitting));
        // A file not numbered still gets an empty list, so that the three members stay in step by
        // file. One without fitting quotations counts as numbered: fits() then says false for it,
        // not none.
        kept.m_numbers.push_back(numbered ? std::move(numbers) : std::vector<qint64>());
        kept.m_numbered.push_back(numbered);
    }
    // The quotations must end exactly where the check begins; bytes left over mean that the counts
    // do not match the record.
    if (at != bytes.size() - checkSize)
        return std::nullopt;
    return kept;
}

void FittingQuotations::keep(const QList<QuoteSources::File> &files, const PickOptions &options,
                             const std::vector<std::vector<Fitting>> &fitting)
{
    if (qsizetype(fitting.size()) != files.size())
        return;
    qint64 all = 0;
    for (const std::vector<Fitting> &ones : fitting)
        all += qint64(ones.size());
    // The limit holds for all files together, which keeps the record within the size find() asks
    // for.
    if (all > mostKept)
        return;
    const QByteArray key = keyOf(files, options, true);
    QByteArray bytes(magic, 8);
    add32(bytes, version);
    add32(bytes, quint32(key.size()));
    bytes += key;
    for (const std::vector<Fitting> &ones : fitting)
        add64(bytes, quint64(ones.size()));
    for (const std::vector<Fitting> &ones : fitting) {
        for (const Fitting &one : ones) {
            add64(bytes, quint64(one.begin));
            add64(bytes, quint64(one.starts));
            add64(bytes, quint64(one.number));
        }
    }
    BytesCheck check;
    check.add(bytes);
    // Added last, over everything before it, as find() works it out again.
    add64(bytes, check.result());
    const QString path = recordPath(files, options);
    runtime::KeptFileWriter writer(path);
    // Older records go only once the new one is in place.
    if (writer.write(bytes) && writer.commit())
        keepTheLatest(path);
}

void FittingQuotations::forget(const QList<QuoteSources::File> &files, const PickOptions &options)
{
    // The path does not depend on the stamps, so the record goes even where the files have changed
    // since it was written.
    runtime::removeKeptFile(recordPath(files, options));
}

std::optional<bool> FittingQuotations::fits(size_t file, qint64 number) const
{
    if (file >= m_numbered.size() || !m_numbered[file])
        return std::nullopt;
    const std::vector<qint64> &numbers = m_numbers[file];
    return std::binary_search(numbers.begin(), numbers.end(), number);
}
