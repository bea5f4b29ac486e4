// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredSettings.h"

#include "runtime/Conversions.h"
#include "runtime/Paths.h"
#include "runtime/SettingsStore.h"
#include "runtime/StandardError.h"
#include "runtime/Translations.h"
#include "settings/ColourIndexRange.h"
#include "settings/QuoteBoxLook.h"

#include <limits>
#include <optional>

using runtime::Translations::translate;

namespace {

QString integerText(qint16 value)
{
    return runtime::textOfNumber(value);
}

// The text of a tick: what the save writes for a ticked or unticked box.
QString flagText(bool value)
{
    return integerText(value ? 1 : 0);
}

// A stored value is echoed at most this long: a settings file may hold
// megabytes in one value, and stderr is no place for them.
constexpr qsizetype longestEcho = 200;

QString echoed(const QString &text)
{
    QString shown = text;
    shown.replace(u'\r', QLatin1String("\\r")).replace(u'\n', QLatin1String("\\n"));
    if (shown.size() <= longestEcho)
        return shown;
    const qsizetype cut = shown.at(longestEcho - 1).isHighSurrogate() ? longestEcho - 1 : longestEcho;
    return shown.left(cut) + QChar(0x2026);
}

bool inShortRange(double value)
{
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

// Takes a converted value, when there is one.
template <typename Value, typename Converted>
bool take(const std::optional<Converted> &converted, Value &value)
{
    if (converted)
        value = *converted;
    return bool(converted);
}

std::optional<qint16> colourIndex(const QString &text)
{
    const std::optional<qint16> index = runtime::integerOfText(text);
    if (index && ColourIndex::isColourIndex(*index))
        return index;
    return std::nullopt;
}

// The font takes a number of points, fractions kept.
std::optional<double> fontSize(const QString &text)
{
    const std::optional<double> size = runtime::numberOfText(text);
    if (size && inShortRange(*size))
        return size;
    return std::nullopt;
}

// The font takes a number as a flag: 0 is false, any other number true.
std::optional<bool> fontFlag(const QString &text)
{
    if (const std::optional<double> number = runtime::numberOfText(text))
        return *number != 0;
    return std::nullopt;
}

void refuse(const runtime::SettingsStore &store, QLatin1String key, const QString &text, const QString &defaultText)
{
    runtime::StandardError::writeMessage(
        translate("StoredSettings", "Setting \"%1\" in %2 holds \"%3\", which cannot be used; using %4 for this run")
            .arg(key, runtime::nativePath(store.fileName()), echoed(text), defaultText));
}

} // namespace

const QList<StoredSettings::Setting> &StoredSettings::table()
{
    // Paths and the font name go in and out unchanged; check box values
    // and the colour index as the integer text; the size as the text of
    // the leading number of what the size box holds.
    static const QList<Setting> rows{
        {SigQuotes, integerText(0),
         [](const QString &text, StoredValues &values) { return take(runtime::integerOfText(text), values.sigQuotes); },
         [](const WorkingSettings &settings) { return flagText(settings.enabled); }},
        {BaseFile, defaultBaseFile,
         [](const QString &text, StoredValues &values) { return take(std::optional(text), values.baseFile); },
         [](const WorkingSettings &settings) { return settings.baseFile; }},
        {SigFile, defaultSigFile,
         [](const QString &text, StoredValues &values) { return take(std::optional(text), values.sigFile); },
         [](const WorkingSettings &settings) { return settings.sigFile; }},
        {BackColour, integerText(ColourIndex::defaultColour),
         [](const QString &text, StoredValues &values) { return take(colourIndex(text), values.backColour); },
         [](const WorkingSettings &settings) { return integerText(settings.chosenColour); }},
        {Font, QStringLiteral("MS Sans Serif"),
         [](const QString &text, StoredValues &values) { return take(std::optional(text), values.font); },
         [](const WorkingSettings &settings) { return settings.fontName; }},
        {Size, runtime::textOfNumber(10),
         [](const QString &text, StoredValues &values) { return take(fontSize(text), values.size); },
         [](const WorkingSettings &settings) {
             return runtime::textOfNumber(runtime::leadingNumber(settings.sizeText));
         }},
        {Bold, flagText(false),
         [](const QString &text, StoredValues &values) { return take(fontFlag(text), values.bold); },
         [](const WorkingSettings &settings) { return flagText(settings.bold); }},
        {Italic, flagText(false),
         [](const QString &text, StoredValues &values) { return take(fontFlag(text), values.italic); },
         [](const WorkingSettings &settings) { return flagText(settings.italic); }},
    };
    return rows;
}

StoredValues StoredSettings::defaults()
{
    StoredValues values;
    for (const Setting &setting : table()) {
        const bool usable = setting.read(setting.defaultText, values);
        Q_ASSERT(usable);
    }
    return values;
}

StoredValues StoredSettings::read(runtime::SettingsStore &store, const QList<QLatin1String> &keys)
{
    StoredValues values = defaults();
    for (const Setting &setting : table()) {
        if (!keys.isEmpty() && !keys.contains(setting.key))
            continue;
        const QString text = store.get(setting.key, setting.defaultText);
        if (!setting.read(text, values))
            refuse(store, setting.key, text, setting.defaultText);
    }
    return values;
}

WorkingSettings StoredSettings::load(runtime::SettingsStore &store, QuoteBoxLook &quoteBox)
{
    // Taken as no settings at all, the feature would be off without a word.
    const QString unreadable = store.unreadableReason();
    if (!unreadable.isEmpty()) {
        runtime::StandardError::writeMessage(
            translate("StoredSettings", "Cannot read settings file %1: %2; using the defaults for this run")
                .arg(runtime::nativePath(store.fileName()), unreadable));
    } else if (store.holdsOtherText()) {
        runtime::StandardError::writeMessage(
            translate("StoredSettings", "Settings file %1 holds lines that are no settings; the settings it does "
                                        "not give take their defaults for this run")
                .arg(runtime::nativePath(store.fileName())));
    }
    const StoredValues stored = read(store);
    WorkingSettings settings;
    // Any number but 0 ticks the switch; the feature was on at start-up only
    // with exactly 1.
    settings.enabled = stored.sigQuotes != 0;
    settings.enabledAtStart = stored.sigQuotes == 1;
    settings.baseFile = stored.baseFile;
    settings.sigFile = stored.sigFile;
    settings.chosenColour = stored.backColour;
    quoteBox.colourQuoteBox(stored.backColour);

    // The four font properties go to the quote box in one change: each
    // change of its font lays out the quotation afresh.
    settings.fontName = stored.font;
    quoteBox.setFont(stored.font, stored.size, stored.bold, stored.italic);
    // What the font took, which need not be what was stored.
    settings.sizeText = runtime::textOfNumber(runtime::fixedPoint4(quoteBox.fontSize()));
    settings.bold = quoteBox.fontBold();
    settings.italic = quoteBox.fontItalic();
    return settings;
}

void StoredSettings::save(runtime::SettingsStore &store, const WorkingSettings &settings)
{
    // Every key in one write, so that a failure leaves the earlier settings
    // whole rather than some keys new and some old.
    runtime::SettingsStore::Entries texts;
    for (const Setting &setting : table())
        texts.append({setting.key, setting.write(settings)});
    store.saveAll(texts);
}
