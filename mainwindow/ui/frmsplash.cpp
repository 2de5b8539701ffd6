/*
 * Builds a frameless window that stays on top and shows a picture painted at run time. The
 * window's size follows the screen's DPI, while the picture has a fixed pixel size, so how much of
 * it shows depends on the DPI. picture() is static and needs no splash window, only a running
 * QGuiApplication, since it paints on a QPixmap.
 */
#include "mainwindow/ui/frmsplash.h"

#include "core/twips.h"
#include "mainwindow/programinfo.h"
#include "mainwindow/ui/programicon.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    const QScreen *s = QGuiApplication::primaryScreen();
    const double dpiX = s ? s->logicalDotsPerInchX() : 96.0;
    const double dpiY = s ? s->logicalDotsPerInchY() : 96.0;
    // At 96 DPI a pixel is 15 twips, so the window is 590 by 447 pixels. Without a screen, 96 DPI
    // is assumed.
    setFixedSize(Twips::toPixels(8850, dpiX), Twips::toPixels(6705, dpiY));

    picSplash = new QLabel(this);
    picSplash->setPixmap(picture());
    picSplash->setGeometry(-30, -16, 640, 480);

    // The size must be set before this, since rect().center() is half of it; subtracting it turns
    // the screen's centre into the window's top left corner.
    if (s)
        move(s->availableGeometry().center() - rect().center());
}

QPixmap frmSplash::picture()
{
    QPixmap pm(640, 480);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0, QColor(0x1d, 0x4f, 0x8f));
    sky.setColorAt(1, QColor(0x08, 0x1a, 0x36));
    p.fillRect(pm.rect(), sky);

    // A faint working grid, as the machine's table shows it.
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    // The first lines, x = 30 and y = 16, fall on the window's left and top edges, because the
    // label is shifted by the same amounts.
    for (int x = 30; x < 640; x += 40)
        p.drawLine(x, 0, x, 480);
    for (int y = 16; y < 480; y += 40)
        p.drawLine(0, y, 640, y);

    p.drawPixmap(70, 60, ProgramIcon::pixmap(96));

    p.setPen(Qt::white);
    QFont title(QStringLiteral("Sans Serif"));
    // Fonts are sized in pixels, not points, so the text keeps its proportion to the fixed picture
    // at any DPI.
    title.setPixelSize(58);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(190, 60, 420, 70), Qt::AlignLeft | Qt::AlignVCenter, ProgramInfo::title());
    QFont sub(QStringLiteral("Sans Serif"));
    sub.setPixelSize(26);
    p.setFont(sub);
    p.setPen(QColor(0xff, 0xd0, 0x40));
    p.drawText(QRect(192, 128, 420, 36), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Meridel V") + ProgramInfo::versionText());

    p.setPen(QColor(0xdd, 0xe6, 0xf2));
    QFont body(QStringLiteral("Sans Serif"));
    body.setPixelSize(17);
    p.setFont(body);
    p.drawText(QRect(70, 220, 520, 110), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Job preparation and controller link for the bench-top XYZ dispensing "
                              "and marking machine."));

    QFont small(QStringLiteral("Sans Serif"));
    small.setPixelSize(13);
    p.setFont(small);
    p.setPen(QColor(0xa8, 0xb8, 0xd0));
    p.drawText(QRect(70, 400, 520, 24), Qt::AlignLeft | Qt::AlignVCenter, ProgramInfo::copyright());
    return pm;
}
