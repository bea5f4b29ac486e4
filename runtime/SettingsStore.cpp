// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/SettingsStore.h"

#include "runtime/Failure.h"
#include "runtime/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

namespace runtime {

namespace {

std::unique_ptr<QSettings> openStore()
{
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                QStringLiteral("Tellomir"), QStringLiteral("Tellomir"));
    settings->beginGroup(QStringLiteral("Default"));
    return settings;
}

// The file's bytes as they stand; empty when it cannot be read.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

SettingsStore::SettingsStore()
    : m_settings(openStore())
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::get(const QString &key, const QString &defaultText)
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return defaultText;
    // The file format reads a value with unquoted commas, as a person may
    // write one, as a list; the text is what was between them.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

void SettingsStore::save(const QString &key, const QString &text)
{
    // QSettings keeps the first error it meets, so after a format error in
    // reading the file a failed write no longer shows in status(). The file
    // shows it instead: QSettings writes the whole file in its own format,
    // so a file with a format error that it wrote has changed.
    const bool formatError = m_settings->status() == QSettings::FormatError;
    const QByteArray before = formatError ? bytesOf(fileName()) : QByteArray();
    m_settings->setValue(key, text);
    m_settings->sync();
    const bool failed = formatError ? bytesOf(fileName()) == before : m_settings->status() == QSettings::AccessError;
    if (failed) {
        throw Failure(QCoreApplication::translate("SettingsStore", "Cannot write settings file %1")
                          .arg(nativePath(fileName())));
    }
    // Written afresh, the file reads without error, and a store opened anew
    // tells the next write's failure again.
    if (formatError)
        m_settings = openStore();
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

} // namespace runtime
