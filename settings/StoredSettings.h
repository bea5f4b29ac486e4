// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WorkingSettings.h"

#include <QLatin1String>

class SettingsHolders;

namespace runtime {
class SettingsStore;
}

// The eight stored settings: their keys and defaults, and the two sequences
// that move them between the store and their holders.
class StoredSettings
{
public:
    static constexpr QLatin1String SigQuotes{"SigQuotes"};
    static constexpr QLatin1String BaseFile{"Base File"};
    static constexpr QLatin1String SigFile{"Sig File"};
    static constexpr QLatin1String BackColour{"BackColour"};
    static constexpr QLatin1String Font{"Font"};
    static constexpr QLatin1String Size{"Size"};
    static constexpr QLatin1String Bold{"Bold"};
    static constexpr QLatin1String Italic{"Italic"};

    static constexpr qint16 defaultSigQuotes = 0;
    static constexpr QLatin1String defaultBaseFile{"C:\\Mail\\sigbase.txt"};
    static constexpr QLatin1String defaultSigFile{"C:\\Mail\\sig.txt"};
    static constexpr qint16 defaultBackColour = 16;
    static constexpr QLatin1String defaultFont{"MS Sans Serif"};
    static constexpr double defaultSize = 10;
    static constexpr bool defaultBold = false;
    static constexpr bool defaultItalic = false;
    static constexpr qint16 colourCount = 17;

    // Reads the eight keys in their order, gives the quote box its colour
    // and font, and returns the working copy of the settings, with what the
    // font took. A stored value that cannot be used (no number, out of
    // range) gives way to the key's default for this run, with one line on
    // stderr; the store keeps it until the next save.
    static WorkingSettings load(runtime::SettingsStore &store, SettingsHolders &quoteBox);

    // The stored "SigQuotes" as a check box value, under the same rule as the
    // load: the command line's --sign decides by it as the window's OK does.
    static qint16 sigQuotes(runtime::SettingsStore &store);

    // Writes all eight keys, changed or not. Throws runtime::Failure when
    // the store cannot be written.
    static void save(runtime::SettingsStore &store, const WorkingSettings &values);
};
