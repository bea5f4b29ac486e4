// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/WorkingSettings.h"

#include <QLatin1String>
#include <QList>
#include <QString>

class QuoteBoxLook;

namespace runtime {
class SettingsStore;
}

// What the store gives for each setting, converted as the load converts it.
struct StoredValues
{
    qint16 sigQuotes = 0;
    QString baseFile;
    QString sigFile;
    qint16 backColour = 0;
    QString font;
    double size = 0;
    bool bold = false;
    bool italic = false;
};

// The stored settings: one table of them, and the two sequences that move
// them between the store and the working copy.
namespace StoredSettings {
inline constexpr QLatin1String SigQuotes{"SigQuotes"};
inline constexpr QLatin1String BaseFile{"Base File"};
inline constexpr QLatin1String SigFile{"Sig File"};
inline constexpr QLatin1String BackColour{"BackColour"};
inline constexpr QLatin1String Font{"Font"};
inline constexpr QLatin1String Size{"Size"};
inline constexpr QLatin1String Bold{"Bold"};
inline constexpr QLatin1String Italic{"Italic"};

// The first run's paths, which name no file on Linux: others tell them
// from a path the user gave.
inline constexpr QLatin1String defaultBaseFile{"C:\\Mail\\sigbase.txt"};
inline constexpr QLatin1String defaultSigFile{"C:\\Mail\\sig.txt"};

// One stored setting.
struct Setting
{
    QLatin1String key;
    // What the store gives when nothing is stored under the key.
    QString defaultText;
    // Takes a stored text into values; false, leaving them as they
    // were, when the text cannot be used.
    bool (*read)(const QString &text, StoredValues &values);
    // The text that the save writes from the working copy.
    QString (*write)(const WorkingSettings &settings);
};

// Every setting, in the order that the load reads them and the save
// writes them.
const QList<Setting> &table();

// Every setting's default, as the load takes it.
StoredValues defaults();

// Reads the keys given (every key when none is given), in the table's
// order. A stored value that cannot be used (no number, out of range)
// gives way to the key's default for this run, with one line on stderr;
// the store keeps it until the next save. The keys not read keep their
// defaults.
StoredValues read(runtime::SettingsStore &store, const QList<QLatin1String> &keys = {});

// The load at start-up: reads every key, gives the quote box its colour
// and font, and returns the working copy of the settings, with what the
// font took. A settings file that cannot be read, or that holds other
// text, is said on stderr.
WorkingSettings load(runtime::SettingsStore &store, QuoteBoxLook &quoteBox);

// Writes every key, changed or not. Throws runtime::Failure when the
// store cannot be written.
void save(runtime::SettingsStore &store, const WorkingSettings &settings);
} // namespace StoredSettings
