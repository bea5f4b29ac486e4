// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <utility>

#include <memory>

class QSettings;

namespace runtime {

// The per-user settings store: text values under the application name
// "Tellomir" and the section "Default". On Linux it is the file
// Tellomir/Tellomir.conf in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config). QSettings writes it; a text that
// holds bytes that are no UTF-8 (see fileNameText()) is stored as those
// bytes, in QSettings' @ByteArray form, and read back as the same text.
class SettingsStore
{
public:
    SettingsStore();
    virtual ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The stored text of key, or defaultText when the key is not stored.
    virtual QString get(const QString &key, const QString &defaultText);
    // Keys and the texts to store under them, in the order they are given.
    using Entries = QList<std::pair<QString, QString>>;

    // Writes text under key at once.
    void save(const QString &key, const QString &text);
    // Writes every text under its key at once, in one replacement of the
    // file: it then holds all of them, or, when it cannot be written, what
    // it held before. Links are kept as a live signature file's are.
    // Throws runtime::Failure naming the settings file and the reason.
    virtual void saveAll(const Entries &texts);

    // Where the store keeps its texts.
    QString fileName() const;
    // The same, without opening a store.
    static QString location();

    // Why the settings file that exists cannot be read, in the system's
    // words; empty when it can be read or is not there at all. The store
    // then reads as if nothing were stored. A symbolic link that leads
    // nowhere cannot be read; a save makes the file it leads to. Something
    // that is no regular file, such as a FIFO, is never opened.
    QString unreadableReason() const;

    // Whether the file holds text that is no settings, such as a file of
    // another kind saved under its name. The store reads what it can of it.
    bool holdsOtherText() const;

private:
    void openFile();

    QString m_fileName;
    // The file's bytes, where they are no UTF-8 throughout.
    QByteArray m_rawBytes;
    // None while the file is something that is no regular file.
    std::unique_ptr<QSettings> m_settings;
};

} // namespace runtime
