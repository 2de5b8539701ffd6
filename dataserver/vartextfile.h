#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The variable-text files: Global.csv, or one file per job named after the job. One record
// a line, fields joined by "," (a quote does not protect a comma), each field between double
// quotes. Texts are Latin-1, so every byte of the file survives.
namespace VarTextFile {

// One VarTextRecord; count and refno are used in count mode only.
struct Record
{
    QString count;
    QString refno;
    std::array<QString, 4> vtext;
    bool operator==(const Record &) const = default;
};

// "Global.csv", or the job name up to its first "." followed by ".csv".
QString fileNameFor(const QString &job, bool global);

// The first line as the reader takes it: up to the first LF, every CR dropped; the end of
// the file ends a line that has a character; nullopt when there is no line.
std::optional<QString> firstLine(const QByteArray &bytes);
// Fields of a line, each without one leading and one trailing quote; missing fields empty.
Record parseRecord(const QString &line, bool countMode);
// The record as written: quoted fields joined by ",", ended by CR LF.
QByteArray formatRecord(const Record &record, bool countMode);

// The first record of the file's bytes; fails when there is no line.
Result<Record> firstRecord(const QByteArray &bytes, bool countMode);
// The first record of a file (LoadVarFields); the description of any failure comes back.
Result<Record> LoadVarFields(const QString &path, bool countMode);

// s with "0" put in front until it has length characters.
QString zpad(const QString &s, int length);
// A whole number: optional blanks around, optional sign, digits only.
std::optional<qint64> parseWhole(const QString &text);

// Every serial token "%%value.step%%" stepped once: value + step, padded with zeros to the
// width of the value text, then "." and the step. Tokens without "." stay as they are. Each
// token of the text is stepped on its own, so equal tokens stay equal. Fails when a value or
// step is no 32-bit whole number or the sum leaves that range.
Result<QString> incrementStringDateCode(const QString &text);

// The single-line file after a served request: its first record stepped, as the one line.
Result<QByteArray> steppedContent(const QByteArray &bytes);
// The multiple-lines file after a request: the first record removed or, in count mode, its
// Count lowered by one when it is a whole number above 1. Empty content stays empty.
QByteArray consumedContent(const QByteArray &bytes, bool countMode);

} // namespace VarTextFile
