// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"

#include <QFileInfo>
#include <QProcess>

// Finds test data: fixtures by a path compiled into the suite, and a package's files by asking
// dpkg-query and filtering its list.
QString fixturePath(const QString &name)
{
    return QStringLiteral(TELLOMIR_TEST_DATA "/") + name;
}

QStringList packageFiles(const QString &package, const QString &folder)
{
    QProcess query;
    query.start(QStringLiteral("dpkg-query"), {QStringLiteral("--listfiles"), package});
    if (!query.waitForFinished(30000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    QStringList files;
    for (const QByteArray &line : query.readAllStandardOutput().split('\n')) {
        const QFileInfo file(QString::fromLocal8Bit(line));
        // The comparison of the parent path drops files in subfolders, and the link test must be
        // separate because isFile() follows links.
        if (file.path() == folder && file.isFile() && !file.isSymLink() && file.suffix() != QLatin1String("dat"))
            files << file.filePath();
    }
    files.sort();
    return files;
}
