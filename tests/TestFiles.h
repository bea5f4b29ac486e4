// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary folder that a test fills with files of its own.
class TestFolder
{
public:
    TestFolder();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Writes bytes to name inside the folder and returns the file's path.
    QString write(const QString &name, const QByteArray &bytes) const;
    // Gives the file at path these bytes, in a folder that exists.
    static void writeFile(const QString &path, const QByteArray &bytes);
    static QByteArray read(const QString &path);

private:
    QTemporaryDir m_dir;
};
