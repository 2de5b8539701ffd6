/*
 * Turns queue rows into CR LF text for a fixed-pitch page and keeps the choice of columns and font
 * size in the settings. Switches travel as an array indexed by column, while the settings are
 * keyed by title, so QueueStatus::columnTitles() ties the two together. body() measures all rows
 * before it lays out the first one and keeps no state between calls.
 */
#include "production/queueprintout.h"

#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "production/queuesettings.h"
#include "production/queuestatus.h"
#include "production/queueview.h"

#include <QLocale>

namespace QueuePrintout {

namespace {

QString section()
{
    return QString::fromLatin1(SettingKeys::QueueSettings);
}

QString printKey(const QString &title)
{
    return QString::fromLatin1(SettingKeys::Queue::PrintPrefix) + title;
}

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

bool IsPrintColumn(const QString &title)
{
    return QueueSettings::CheckFromString(
        modMain::ReadSetting(section(), printKey(title), QString::fromLatin1(SettingKeys::Queue::DefaultPrint)));
}

PrintSettings loadSettings()
{
    PrintSettings settings;
    // The title list must hold at least kColumnCount entries, in the same order as the cells of
    // the rows given to body().
    for (int c = 0; c < kColumnCount; ++c)
        settings.columns[c] = IsPrintColumn(QueueStatus::columnTitles().at(c));
    settings.fontSize = modMain::ReadSetting(section(), QString::fromLatin1(SettingKeys::Queue::PrintFontSize),
        QString::fromLatin1(SettingKeys::Queue::DefaultPrintFontSize));
    return settings;
}

Status saveSettings(const PrintSettings &settings)
{
    QList<modMain::SettingEntry> entries;
    for (int c = 0; c < kColumnCount; ++c) {
        entries.append({ section(), printKey(QueueStatus::columnTitles().at(c)),
            QueueSettings::CheckToString(settings.columns[c]) });
    }
    entries.append({ section(), QString::fromLatin1(SettingKeys::Queue::PrintFontSize), settings.fontSize });
    return modMain::WriteSettings(entries);
}

int fontSize(const QString &stored)
{
    // Unreadable text comes back as 0, so "abc", "0" and "-3" all end at 10.
    const int size = QueueView::wholeNumber(stored);
    return size >= 1 ? size : 10;
}

QString header(const QDateTime &now)
{
    const QLocale locale = QLocale::system();
    return QStringLiteral("Torvane Queue ") + locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(now.time(), QLocale::LongFormat) + kCrLf + kCrLf;
}

QString body(const QList<QStringList> &rows, const std::array<bool, kColumnCount> &printed, int charsPerLine)
{
    std::array<int, kColumnCount> width {};
    for (const QStringList &row : rows) {
        for (int c = 0; c < kColumnCount && c < row.size(); ++c)
            width[c] = qMax(width[c], int(row.at(c).size()));
    }
    QString text;
    for (const QStringList &row : rows) {
        QString line;
        for (int c = 0; c < kColumnCount; ++c) {
            // A column without text in any row takes no room, not even its two blanks.
            if (!printed[c] || width[c] == 0)
                continue;
            // The two blanks in front of a column count too: no line runs past the page.
            const int separator = line.isEmpty() ? 0 : 2;
            // At 10 characters a line, widths 4 and 5 need 4 + 2 + 5 = 11, so the second column
            // starts a new line. Testing the column's width, not the cell's length, makes the rows
            // break at the same columns.
            if (line.size() + separator + width[c] > charsPerLine) {
                text += line + kCrLf;
                line.clear();
            }
            if (!line.isEmpty())
                line += QStringLiteral("  ");
            QString cell = modMain::PadRight(c < row.size() ? row.at(c) : QString(), QStringLiteral(" "), width[c]);
            // A column wider than a whole line goes on over further lines, a line's width each.
            while (line.size() + cell.size() > charsPerLine && charsPerLine > 0) {
                // The line is empty here, because the width test above has just ended it. A width
                // of 25 at 10 characters gives two pieces of 10 and leaves 5 for the line. Without
                // the charsPerLine > 0 test a zero would cut nothing off and loop forever.
                text += cell.left(charsPerLine) + kCrLf;
                cell.remove(0, charsPerLine);
            }
            line += cell;
        }
        if (!line.isEmpty())
            text += line + kCrLf;
    }
    return text;
}

} // namespace QueuePrintout
