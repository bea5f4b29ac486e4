// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramIcon.h"

#include "generated/ProgramIconPixels.h"
#include "runtime/gui/Layout.h"

#include <QGuiApplication>
#include <QImage>

namespace {
// The pixels are compiled in, so building the icon reads no file and needs
// no image-format plugin: loading a picture from a file would make Qt probe
// every installed reader (and their libraries) at start-up.
QPixmap pixmapOf(const std::uint32_t *pixels, int size)
{
    // QImage over constant data never writes to it; fromImage copies it.
    const QImage image(reinterpret_cast<const uchar *>(pixels), size, size, size * int(sizeof(std::uint32_t)),
                       QImage::Format_ARGB32);
    return QPixmap::fromImage(image);
}
} // namespace

QIcon programIcon()
{
    // Built once per run; every window that shows the icon shares it.
    static const QIcon icon = [] {
        QIcon built;
        built.addPixmap(pixmapOf(programicon::pixels32, programicon::pixels32Size));
        built.addPixmap(pixmapOf(programicon::pixels64, programicon::pixels64Size));
        return built;
    }();
    return icon;
}

QPixmap programPixmap()
{
    const int side = runtime::designPixels(32);
    return programIcon().pixmap(QSize(side, side), qApp->devicePixelRatio());
}
