// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuotePicker.h"

#include "quotes/MailText.h"
#include "quotes/QuoteGrammar.h"
#include "quotes/QuoteIndex.h"
#include "quotes/QuoteSources.h"
#include "quotes/QuoteWalker.h"
#include "quotes/RecentPicks.h"
#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/Random.h"

#include <QByteArrayView>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {
// The texts of this file, in their context in the catalogues, which lupdate
// finds as the program looks them up.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(QuotePicker)
};

struct Picked
{
    Quote quote;
    QuotePlace place;
};

// The place of the quotation whose quote text begins at offset begin.
QuotePlace placeOf(const runtime::ByteFile &file, qint64 begin)
{
    const runtime::FileIdentity identity = file.identity();
    return QuotePlace{identity.device, identity.inode, begin};
}

// The files of one pick with their parts of the draw.
class Pool
{
public:
    Pool(const QuoteSources &sources, const QList<QuoteSources::File> &files)
        : m_options(sources.options())
    {
        bool allBytes = true;
        for (const QuoteSources::File &file : files) {
            m_members.push_back(Member{file, m_options.ruleFor(file.kind)});
            allBytes = allBytes && m_members.back().rule == PickOptions::Rule::Bytes;
        }
        if (!sources.hasShares()) {
            // One pool: every byte the same chance where every file is
            // picked by bytes, else every quotation.
            m_mode = allBytes ? Mode::Bytes : Mode::Quotations;
            for (Member &member : m_members)
                member.weight = double(m_mode == Mode::Bytes ? member.file.size : count(member));
        } else {
            m_mode = Mode::Shares;
            const QList<double> shares = sources.fileShares(files, [this, &files](const QuoteSources::File &file) {
                return count(m_members[&file - files.constData()]);
            });
            for (qsizetype i = 0; i < shares.size(); ++i)
                m_members[size_t(i)].weight = count(m_members[size_t(i)]) > 0 ? shares.at(i) : 0;
        }
        for (const Member &member : m_members)
            m_total += member.weight;
    }

    double total() const { return m_total; }

    // How many quotations the files hold, counted no further than limit:
    // a file picked by bytes is walked only as far as that.
    qint64 quotationsUpTo(qint64 limit)
    {
        qint64 found = 0;
        for (Member &member : m_members) {
            if (found >= limit)
                break;
            if (member.weight <= 0)
                continue;
            if (member.count >= 0 || member.rule == PickOptions::Rule::Even) {
                found += count(member);
                continue;
            }
            // Only the number counts: in file order, no quotation is held
            // back to the end of the file.
            runtime::ByteFile file(member.file.path);
            QuoteWalker walker(file, member.file.kind, QuoteWalker::Order::File);
            WalkedQuotation quotation;
            while (found < limit && walker.next(quotation))
                ++found;
        }
        return qMin(found, limit);
    }

    // The quotation that the number r, 0 <= r < 1, gives.
    Picked draw(double r)
    {
        const double u = r * m_total;
        if (m_mode != Mode::Shares) {
            // Whole numbers: an exact place, as a single file's pick has it.
            qint64 target = qBound<qint64>(0, qint64(std::floor(u)), qint64(m_total) - 1);
            for (Member &member : m_members) {
                const qint64 weight = qint64(member.weight);
                if (target >= weight) {
                    target -= weight;
                    continue;
                }
                if (m_mode == Mode::Bytes)
                    return byBytes(member, target + 1);
                if (member.rule == PickOptions::Rule::Even)
                    return nth(member, target);
                // Its share is its quotations; inside, the pick is by bytes.
                const double local = (double(target) + (u - std::floor(u))) / member.weight;
                return byBytes(member, QuotePicker::randomStart(member.file.size, qMin(local, 1.0 - 0x1.0p-53)));
            }
        }
        double before = 0;
        Member *chosen = nullptr;
        for (Member &member : m_members) {
            if (member.weight <= 0)
                continue;
            chosen = &member;
            if (u < before + member.weight)
                break;
            before += member.weight;
        }
        const double local = qBound(0.0, (u - before) / chosen->weight, 1.0 - 0x1.0p-53);
        if (chosen->rule == PickOptions::Rule::Even)
            return nth(*chosen, qMin(qint64(local * double(count(*chosen))), count(*chosen) - 1));
        return byBytes(*chosen, QuotePicker::randomStart(chosen->file.size, local));
    }

    // Every quotation the files hold, with the weight the draw gives it and
    // its measures, in blocks: visit(file, kind, index, quotations, weights)
    // for each, in the files' order. The measures come from the cache of
    // quote files where it holds them and trustCache is set; false when it
    // failed part of the way, and what was visited counts for nothing.
    // skip: whether a file, by its place among them, is passed over.
    // Whether every weight is a whole number, so that sums of them are
    // exact in any order.
    bool wholeWeights() const
    {
        if (m_mode == Mode::Bytes)
            return true;
        if (m_mode == Mode::Shares)
            return false;
        return std::all_of(m_members.begin(), m_members.end(),
                           [](const Member &member) { return member.rule == PickOptions::Rule::Even; });
    }

    size_t size() const { return m_members.size(); }

    bool walk(const std::function<void(runtime::ByteFile &, QuoteKind::Kind, QuoteIndex &, const QuoteIndex::Block &,
                                       const std::vector<double> &)> &visit,
              bool trustCache, const std::function<bool(size_t member)> &skip = {})
    {
        const bool limited = m_options.maxLines > 0 || m_options.maxChars > 0;
        std::vector<double> weights;
        for (size_t at = 0; at < m_members.size(); ++at) {
            Member &member = m_members[at];
            if (member.weight <= 0 || (skip && skip(at)))
                continue;
            runtime::ByteFile file(member.file.path);
            QuoteIndex index(file, member.file.kind);
            const bool even = member.rule == PickOptions::Rule::Even;
            const double size = double(file.size());
            const auto weightOf = [&](qint64 starts) {
                switch (m_mode) {
                case Mode::Bytes:
                    return double(starts);
                case Mode::Quotations:
                    return even ? 1.0 : double(count(member)) * double(starts) / size;
                case Mode::Shares:
                    return even ? member.weight / double(count(member)) : member.weight * double(starts) / size;
                }
                return 0.0;
            };
            const bool whole = index.walkMeasured(
                [&](const QuoteIndex::Block &quotations) {
                    weights.clear();
                    for (const QuoteIndex::Measured &quotation : quotations)
                        weights.push_back(weightOf(quotation.starts));
                    visit(file, member.file.kind, index, quotations, weights);
                },
                trustCache, limited);
            if (!whole)
                return false;
        }
        return true;
    }

private:
    enum class Mode { Bytes, Quotations, Shares };
    // A file opened for the draws, with its entry: the draws of one pick
    // that land on it again read no more than the quotation.
    struct Opened
    {
        explicit Opened(const QuoteSources::File &listed)
            : file(listed.path)
            , index(file, listed.kind)
        {
        }
        runtime::ByteFile file;
        QuoteIndex index;
    };
    struct Member
    {
        QuoteSources::File file;
        PickOptions::Rule rule;
        double weight = 0;
        qint64 count = -1;
        std::shared_ptr<Opened> opened = {};
    };

    // The quotations of the file, for the rules that count them.
    static qint64 count(Member &member)
    {
        if (member.count < 0 && member.file.size > 0) {
            if (const std::optional<qint64> known = QuoteIndex::knownCount(member.file.path, member.file.kind))
                member.count = *known;
        }
        if (member.count < 0) {
            runtime::ByteFile file(member.file.path);
            member.count = file.size() == 0 ? 0 : QuoteIndex(file, member.file.kind).count();
        }
        return member.count;
    }

    static Picked placed(runtime::ByteFile &file, QuoteKind::Kind kind, const QuoteGrammar::Placed &placed)
    {
        return Picked{Quote::read(file, kind, placed.text), placeOf(file, placed.begin)};
    }

    static Picked byBytes(const Member &member, qint64 start)
    {
        runtime::ByteFile file(member.file.path);
        if (file.size() == 0)
            QuoteGrammar::refuseEmpty(file.path());
        // A file that shrank since it was listed keeps a start inside it.
        return placed(file, member.file.kind,
                      QuoteGrammar::placedAt(file, member.file.kind, qBound<qint64>(1, start, file.size())));
    }

    static Picked nth(Member &member, qint64 i)
    {
        if (!member.opened)
            member.opened = std::make_shared<Opened>(member.file);
        runtime::ByteFile &file = member.opened->file;
        QuoteIndex &index = member.opened->index;
        const qint64 begin = index.begin(i);
        Picked picked{index.quote(QuoteGrammar::quoteTextFrom(file, member.file.kind, begin)), placeOf(file, begin)};
        // An entry that did not hold is made anew at the next draw.
        if (!index.isCached())
            member.opened.reset();
        return picked;
    }

    PickOptions m_options;
    Mode m_mode = Mode::Bytes;
    std::vector<Member> m_members;
    double m_total = 0;
};

[[noreturn]] void nothingFits(const QuoteSources &sources)
{
    const PickOptions &options = sources.options();
    const QString lines = options.maxLines == 1 ? Text::tr("one line") : Text::tr("%1 lines").arg(options.maxLines);
    const QString chars =
        options.maxChars == 1 ? Text::tr("one character") : Text::tr("%1 characters").arg(options.maxChars);
    QString limit;
    if (options.maxLines > 0 && options.maxChars > 0)
        limit = Text::tr("at most %1 and %2 (--max-lines, --max-chars)").arg(lines, chars);
    else if (options.maxLines > 0)
        limit = Text::tr("at most %1 (--max-lines)").arg(lines);
    else
        limit = Text::tr("at most %1 (--max-chars)").arg(chars);
    throw runtime::Failure(Text::tr("No quotation of %1 in %2").arg(limit, sources.named()));
}

} // namespace

Picked countOut(Pool &pool, const QuoteSources &sources, runtime::Random &random, const QList<QuotePlace> &kept);

Quote QuotePicker::pick(const QuoteSources &sources, runtime::Random &random, const QuotePlace &avoid,
                        QuotePlace *picked)
{
    const QList<QuoteSources::File> files = sources.files();
    qint64 bytes = 0;
    for (const QuoteSources::File &file : files)
        bytes += file.size;
    Pool pool(sources, files);
    if (bytes == 0 || pool.total() <= 0) {
        if (files.size() == 1)
            QuoteGrammar::refuseEmpty(files.constFirst().path);
        QStringList named;
        for (const QuoteSources::File &file : files)
            named << runtime::nativePath(file.path);
        throw runtime::Failure(Text::tr("The quote files %1 hold no quotations").arg(named.join(QLatin1String(", "))));
    }

    const PickOptions &options = sources.options();
    QList<QuotePlace> kept;
    if (!options.repeats)
        kept = RecentPicks::toAvoid(pool.quotationsUpTo(RecentPicks::fewQuotations));
    if (avoid.isValid())
        kept << avoid;
    const bool limited = options.maxLines > 0 || options.maxChars > 0;
    const auto done = [&](const Picked &chosen) {
        if (picked)
            *picked = chosen.place;
        if (!options.repeats)
            RecentPicks::remember(chosen.place);
        return chosen.quote;
    };
    // Most picks land on a quotation that may be shown at once. Drawing
    // again until one does gives each of those its share among them, and
    // so does counting them out after a number of draws: either way the
    // pick is exact, and the count ends the search where few or none
    // qualify.
    const int draws = limited || !kept.isEmpty() ? quickDraws : 1;
    for (int draw = 0; draw < draws; ++draw) {
        const Picked chosen = pool.draw(random.next());
        if ((!limited || QuotePicker::fits(chosen.quote, options)) && !kept.contains(chosen.place))
            return done(chosen);
    }

    return done(countOut(pool, sources, random, kept));
}

// The pick among the quotations that fit the limits and are not kept away
// from (or, when none is, among those that fit), each with the weight the
// draw gives it: counted once to know their sum, then again to the one the
// number lands on, by the measures of each quotation, which the cache of
// quote files keeps after the first count, so that no quotation is read
// but the one shown. Memory stays flat: nothing is kept but the sums.
// None when the cache's measures failed part of the way, or did not hold
// for the quotation chosen.
namespace {

// The weights of the quotations that fit and of those among them that are
// not kept away from, in all and for each file, so that the count to the
// one the number lands on passes over whole files where the sums are exact.
struct CountedWeights
{
    double fitting = 0;
    double wanted = 0;
    std::vector<double> fittingOf;
    std::vector<double> wantedOf;
};

bool qualifies(const QuoteIndex::Measured &quotation, const PickOptions &options)
{
    const bool limited = options.maxLines > 0 || options.maxChars > 0;
    return !limited || QuotePicker::fits(quotation.measures, options);
}

std::optional<CountedWeights> countWeights(Pool &pool, const PickOptions &options, const QList<QuotePlace> &kept,
                                           bool trustCache)
{
    CountedWeights counted;
    counted.fittingOf.assign(pool.size(), 0.0);
    counted.wantedOf.assign(pool.size(), 0.0);
    size_t member = 0;
    const bool whole = pool.walk(
        [&](runtime::ByteFile &file, QuoteKind::Kind, QuoteIndex &, const QuoteIndex::Block &quotations,
            const std::vector<double> &weights) {
            for (size_t i = 0; i < quotations.size(); ++i) {
                if (!qualifies(quotations[i], options))
                    continue;
                counted.fitting += weights[i];
                counted.fittingOf[member] += weights[i];
                if (kept.isEmpty() || !kept.contains(placeOf(file, quotations[i].begin))) {
                    counted.wanted += weights[i];
                    counted.wantedOf[member] += weights[i];
                }
            }
        },
        trustCache,
        [&](size_t at) {
            member = at;
            return false;
        });
    if (!whole)
        return std::nullopt;
    return counted;
}

// The quotation the count lands on, at begin; held: whether it is one that
// begins there and has the measures that led to it. Measures just read from
// the file are what it holds.
Picked landedOn(runtime::ByteFile &file, QuoteKind::Kind kind, QuoteIndex &index, qint64 begin,
                const PickOptions &options, bool trustCache, bool &held)
{
    const bool limited = options.maxLines > 0 || options.maxChars > 0;
    Picked picked{index.quote(QuoteGrammar::quoteTextFrom(file, kind, begin)), placeOf(file, begin)};
    held = QuoteGrammar::mayBegin(file, kind, begin, false) || QuoteGrammar::mayBegin(file, kind, begin, true);
    held = (held && (!limited || QuotePicker::fits(picked.quote, options))) || !trustCache;
    if (!held)
        index.dropEntry();
    return picked;
}

} // namespace

static std::optional<Picked> countOutOnce(Pool &pool, const QuoteSources &sources,
                                          const std::function<double()> &number, const QList<QuotePlace> &kept,
                                          bool trustCache)
{
    const PickOptions &options = sources.options();
    const std::optional<CountedWeights> counted = countWeights(pool, options, kept, trustCache);
    if (!counted)
        return std::nullopt;
    if (counted->fitting <= 0)
        nothingFits(sources);
    // What is kept away from gives way when it would leave nothing; the
    // limits never do.
    const bool keepAway = counted->wanted > 0;
    const double target = number() * (keepAway ? counted->wanted : counted->fitting);
    double reached = 0;
    const bool exact = pool.wholeWeights();
    bool skipped = false;
    bool held = true;
    std::optional<Picked> chosen;
    QString lastPath;
    QuoteKind::Kind lastKind = QuoteKind::QuoteFormat;
    qint64 lastBegin = -1;
    const bool wholeAgain = pool.walk(
        [&](runtime::ByteFile &file, QuoteKind::Kind kind, QuoteIndex &index, const QuoteIndex::Block &quotations,
            const std::vector<double> &weights) {
            for (size_t i = 0; i < quotations.size() && !chosen; ++i) {
                const QuoteIndex::Measured &quotation = quotations[i];
                if (!qualifies(quotation, options) || (keepAway && kept.contains(placeOf(file, quotation.begin))))
                    continue;
                reached += weights[i];
                lastPath = file.path();
                lastKind = kind;
                lastBegin = quotation.begin;
                if (reached > target)
                    chosen = landedOn(file, kind, index, quotation.begin, options, trustCache, held);
            }
        },
        trustCache,
        [&](size_t at) {
            // A whole file before the one the number lands on.
            const double adds = keepAway ? counted->wantedOf[at] : counted->fittingOf[at];
            const bool passed = !chosen && exact && reached + adds <= target;
            reached += passed ? adds : 0;
            skipped = skipped || passed;
            return chosen || passed;
        });
    // Whole weights always reach past the target; only files that changed
    // between the two counts leave it unreached.
    if (!wholeAgain || !held || (!chosen && skipped))
        return std::nullopt;
    if (!chosen) {
        // Rounding left the target just past the last one.
        runtime::ByteFile file(lastPath);
        QuoteIndex index(file, lastKind);
        chosen = landedOn(file, lastKind, index, lastBegin, options, trustCache, held);
        if (!held)
            return std::nullopt;
    }
    return chosen;
}

Picked countOut(Pool &pool, const QuoteSources &sources, runtime::Random &random, const QList<QuotePlace> &kept)
{
    // One number, drawn once, however often the count goes: it gives one
    // pick, whatever the cache holds.
    std::optional<double> r;
    const auto number = [&] {
        if (!r)
            r = random.next();
        return *r;
    };
    if (std::optional<Picked> chosen = countOutOnce(pool, sources, number, kept, true))
        return *chosen;
    // The cache did not hold: the count again from the files themselves.
    if (std::optional<Picked> chosen = countOutOnce(pool, sources, number, kept, false))
        return *chosen;
    // The files changed while they were counted.
    nothingFits(sources);
}

void QuotePicker::walkQuotations(
    const QuoteSources &sources,
    const std::function<bool(const QString &path, QuoteKind::Kind kind, runtime::ByteFile &file,
                             const WalkedQuotation &quotation)> &visit)
{
    for (const QuoteSources::File &listed : sources.files()) {
        runtime::ByteFile file(listed.path);
        const QuoteKind::Kind kind = kindOf(file);
        QuoteWalker walker(file, kind, QuoteWalker::Order::File);
        WalkedQuotation quotation;
        while (walker.next(quotation)) {
            if (!visit(listed.path, kind, file, quotation))
                return;
        }
    }
}

bool QuotePicker::fits(const Quote &quote, const PickOptions &options)
{
    return fits(QuoteMeasures::of(quote), options);
}

bool QuotePicker::fits(const QuoteMeasures &measures, const PickOptions &options)
{
    return (options.maxLines == 0 || measures.lines <= options.maxLines)
           && (options.maxChars == 0 || measures.chars <= options.maxChars);
}

QuoteKind::Kind QuotePicker::kindOf(runtime::ByteFile &file)
{
    const QByteArray head = file.readExactly(0, qMin(file.size(), QuoteKind::headLength));
    QuoteKind::requireText(head, file.path());
    return QuoteKind::of(head, head.size() == file.size());
}

qint64 QuotePicker::randomStart(qint64 length, double r)
{
    const qint64 start = static_cast<qint64>(std::floor(r * static_cast<double>(length))) + 1;
    // For 0 <= r < 1 and a length below 2^53, r * length rounds to less
    // than length, so the start is within 1..length already; the bound keeps
    // it there for any other r or length a caller may pass.
    return qBound<qint64>(1, start, qMax<qint64>(length, 1));
}

int QuotePicker::lineCount(const Quote &quote)
{
    return int(qMin<qint64>(QuoteMeasures::of(quote).lines, std::numeric_limits<int>::max()));
}

qint64 QuotePicker::charCount(const Quote &quote)
{
    return QuoteMeasures::of(quote).chars;
}
