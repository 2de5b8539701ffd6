#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// File-type lists as the program writes them: description and pattern pairs joined by "|",
// several patterns of one type joined by ";":
//   "Import Files|*.plt;*.dxf|HPGL Files|*.plt|All Files|*.*"
// Patterns are matched without regard to case, since controller names are upper case and
// files on disk may not be.
namespace FileFilter {

struct Entry
{
    QString description;
    QStringList patterns;
};

// The pairs in order; a description without a pattern part after it is dropped, and "*.*"
// becomes "*" so that names without a "." are listed as well.
QList<Entry> parse(const QString &filter);

// One Qt name filter per pair: "Description (*.a *.b)".
QStringList qtNameFilters(const QString &filter);

// The Qt name filters joined by ";;"; selected (when given) receives the entry of the
// 1-based index, or the first one when the index is out of range.
QString qtFilter(const QString &filter, int index = 1, QString *selected = nullptr);

// The picture patterns every picture dialog offers: the kinds the program can read.
QStringList picturePatterns();
// "description|*.bmp;...|All Files|*.*" of those patterns.
QString pictureFilter(const QString &description);

// True when fileName (without folder) matches any of the wildcard patterns, case ignored.
bool matches(const QString &fileName, const QStringList &patterns);

} // namespace FileFilter
