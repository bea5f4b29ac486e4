// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStyle>

// Palettes as desktops give them: the style's own light one, and a dark one
// of the kind that dark colour schemes set.
inline QPalette lightPalette()
{
    return QApplication::style()->standardPalette();
}

inline QPalette darkPalette()
{
    QPalette palette = lightPalette();
    const auto set = [&](QPalette::ColorRole role, const QColor &colour) { palette.setColor(role, colour); };
    set(QPalette::Window, QColor(53, 53, 53));
    set(QPalette::WindowText, QColor(230, 230, 230));
    set(QPalette::Base, QColor(35, 35, 35));
    set(QPalette::Text, QColor(230, 230, 230));
    set(QPalette::Button, QColor(60, 60, 60));
    set(QPalette::ButtonText, QColor(230, 230, 230));
    set(QPalette::ToolTipBase, QColor(40, 40, 45));
    set(QPalette::ToolTipText, QColor(240, 240, 200));
    set(QPalette::Light, QColor(90, 90, 90));
    set(QPalette::Dark, QColor(25, 25, 25));
    set(QPalette::Highlight, QColor(42, 130, 218));
    return palette;
}

// Puts a palette in place for the application until it goes.
class PaletteInPlace
{
public:
    explicit PaletteInPlace(const QPalette &palette)
        : m_before(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~PaletteInPlace() { QApplication::setPalette(m_before); }
    PaletteInPlace(const PaletteInPlace &) = delete;
    PaletteInPlace &operator=(const PaletteInPlace &) = delete;

private:
    const QPalette m_before;
};

// Pixels of a picture that differ from another of the same size; -1 when
// the sizes differ.
inline int differingPixels(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return -1;
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column)
            count += x.pixel(column, row) != y.pixel(column, row);
    }
    return count;
}
