/*
 * Builds the texts that name the program and its version, and writes a date and time as the locale
 * does. The caption is joined from title and versionText, so a change to either shows there too.
 */
#include "mainwindow/programinfo.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace ProgramInfo {

QString title()
{
    return QStringLiteral("Torvane");
}

QString versionText()
{
    // The build hands over "major.minor.revision"; numbers are shown without leading zeros.
    const QStringList parts = QStringLiteral(TORVANE_VERSION).split(QLatin1Char('.'));
    QStringList out;
    // The result has three numbers whatever the build gives: "4.00.0133" becomes "4.0.133", and
    // "4.x" becomes "4.0.0", as a missing or unreadable part counts as 0.
    for (int i = 0; i < 3; ++i) {
        const QString part = i < parts.size() ? parts.at(i) : QString();
        bool ok = false;
        const long n = part.toLong(&ok);
        out << QString::number(ok ? n : 0);
    }
    return out.join(QLatin1Char('.'));
}

QString mainCaption()
{
    return title() + QStringLiteral(" Meridel V") + versionText();
}

QString copyright()
{
    return QStringLiteral("Copyright \u00A9 2026 Torvane. All rights reserved.");
}

QString generalDate(const QDateTime &when)
{
    const QLocale locale;
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() != QTime(0, 0)) {
        // The long time format of the locale, without its time-zone part.
        QString format = locale.timeFormat(QLocale::LongFormat);
        // The blanks before the zone go with it, so "HH:mm:ss t" leaves "HH:mm:ss".
        format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
        text += QLatin1Char(' ') + locale.toString(when.time(), format.trimmed());
    }
    return text;
}

} // namespace ProgramInfo
