// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// Makes the files, folders and small disks that tests work on. The table rows carry only a kind
// and a message, and makeUnusableQuoteFile turns the kind into something on disk. TestFolder and
// leaveFree end the program through qFatal when they cannot do their work, while a failed mount is
// only remembered, for the test to ask about.
void unusableQuoteFileRows()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    const QString notRegular = QStringLiteral("Cannot open file %1 for reading: it is not a regular file");
    QTest::addRow("missing file") << QStringLiteral("missing")
                                  << QStringLiteral("Cannot open file %1 for reading: ")
                                         + QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::addRow("empty file") << QStringLiteral("empty") << QStringLiteral("The quote file %1 holds no quotations");
    QTest::addRow("a folder") << QStringLiteral("folder") << notRegular;
    QTest::addRow("a FIFO") << QStringLiteral("FIFO") << notRegular;
}

QString sampleNextStep(const QString &ownFile, const QString &ownFolder)
{
    // Both paths go into one arg call, so a path that itself holds %2 is not filled in a second
    // time.
    return QStringLiteral("; you have no quote file of your own, %1 or a folder %2: make one, or name a quote file "
                          "with --quotes FILE")
        .arg(ownFile, ownFolder);
}

QString windowSampleNextStep(const QString &ownFile, const QString &ownFolder)
{
    return QStringLiteral("; you have no quote file of your own: with a text editor make one at %1, or in the file "
                          "manager make a folder %2 and put quote files in it")
        .arg(ownFile, ownFolder);
}

void makeUnusableQuoteFile(const QString &kind, const QString &path)
{
    // The last branch makes nothing: it accepts "missing" and fails the test on a kind that has no
    // branch here.
    if (kind == QLatin1String("empty"))
        TestFolder::writeFile(path, QByteArray());
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (kind == QLatin1String("FIFO"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QCOMPARE(kind, QStringLiteral("missing"));
}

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
    // A file that cannot be opened reads as empty, the same result as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

SmallDisk::SmallDisk(const QString &folder, int kibibytes)
    : m_folder(QFile::encodeName(folder))
{
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0755";
    // Without root the mount fails and m_mounted stays false, so the destructor leaves the folder
    // alone.
    m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH takes the disk off the folder even while a file on it is still open.
    if (m_mounted)
        ::umount2(m_folder.constData(), MNT_DETACH);
}

// Needs mounted() to be true, or the filler grows on the disk that holds the folder.
void SmallDisk::leaveFree(qint64 bytes)
{
    const QByteArray filler = m_folder + "/.filler";
    // O_TRUNC empties the filler of an earlier call, so each call measures afresh.
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        qFatal("Cannot fill the small disk");
    const QByteArray block(4096, 'f');
    // Ends at the first block that does not fit whole.
    while (::write(fd, block.constData(), size_t(block.size())) == block.size()) {}
    // Back to what leaves bytes free, in whole pages as tmpfs counts them.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // Rounds up: 1 byte gives 4096, 5000 give 8192, and 0 stays 0.
    const off_t cut = (bytes + 4095) / 4096 * 4096;
    if (::ftruncate(fd, size > cut ? size - cut : 0) != 0)
        qFatal("Cannot cut the filler of the small disk");
    ::close(fd);
}
