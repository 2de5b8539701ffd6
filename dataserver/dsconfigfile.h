#pragma once

#include "core/result.h"
#include "dataserver/vartextfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

// The variable-text file as the data-server configuration window edits it: in single-line
// mode the four texts of the first line, in multiple-lines mode one row a line, with or
// without the count and reference number. Every change of mode or layout reads the file anew;
// nothing converts a file from one layout to the other.
namespace DsConfigFile {

enum class Mode { Single, Multiple };

struct Contents
{
    std::array<QString, 4> single; // single-line mode
    QList<VarTextFile::Record> rows; // multiple-lines mode, in file order
    bool operator==(const Contents &) const = default;
};

// The file's bytes (Latin-1) read in mode and layout: lines end at LF, every CR is dropped, a
// last line without LF counts. Single: the first line's first four fields. Multiple: every
// non-empty line, six fields with count, four without; missing fields are empty.
Contents read(const QByteArray &bytes, Mode mode, bool count);

// What of the file's bytes a save in mode and layout would drop, in words ("" for nothing):
// the records after the first line in single-line mode, and filled fields beyond the layout's
// four (six with the count) on any line the save writes back.
QString lostOnSave(const QByteArray &bytes, Mode mode, bool count);

// The file as the window writes it: each field between double quotes, joined by single
// commas, every line ended by CR LF; single mode one line of four, multiple mode one line a
// row (empty rows too). Refused, naming the field, when a text holds a comma (the file has no
// way to keep one: the server would split it), a line break or a character beyond Latin-1.
Result<QByteArray> write(const Contents &contents, Mode mode, bool count);

} // namespace DsConfigFile
