// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"

#include <QFile>
#include <QTest>

TestFolder::TestFolder()
{
    if (!m_dir.isValid())
        qFatal("Cannot create a temporary folder: %s", qPrintable(m_dir.errorString()));
}

QString TestFolder::write(const QString &name, const QByteArray &bytes) const
{
    const QString path = filePath(name);
    writeFile(path, bytes);
    return path;
}

void TestFolder::writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("Cannot write %s", qPrintable(path));
}

QByteArray TestFolder::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
