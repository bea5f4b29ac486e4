#include "runtime/SettingsStore.h"

#include "runtime/Failure.h"
#include "runtime/Paths.h"

#include <QCoreApplication>
#include <QSettings>

namespace runtime {

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tellomir"),
                                             QStringLiteral("Tellomir")))
{
    m_settings->beginGroup(QStringLiteral("Default"));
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
    m_settings->setValue(key, text);
    m_settings->sync();
    // A format error found when the file was read stays in status(); only
    // an access error tells that the write failed.
    if (m_settings->status() == QSettings::AccessError) {
        throw Failure(QCoreApplication::translate("SettingsStore", "Cannot write settings file %1: access denied")
                          .arg(nativePath(fileName())));
    }
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

} // namespace runtime
