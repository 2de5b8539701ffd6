#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The Data Matrix editor's file (.DM): the symbol size, the reverse flag, the module spacing
// and the controller's delay on lines 1 to 4, lines 5 to 9 empty, then the input text exactly
// as typed followed by "@ENDDM@". Every character is one byte (Latin-1); lines end with CR LF.
namespace DataMatrixFile {

// The size list of the editor: "Automatic", the 24 square and the 6 rectangular ECC 200
// sizes, rows "x" columns.
const QStringList &sizeList();

inline constexpr char EndMarker[] = "@ENDDM@";

struct Contents
{
    QString size = QStringLiteral("Automatic");
    bool reverse = false;
    QString spacing = QStringLiteral(".01");
    QString delay = QStringLiteral("1");
    QString text;

    bool operator==(const Contents &other) const = default;
};

// The file's bytes, or a refusal naming the field and the first character of it that the 8-bit
// file cannot hold (nothing is written then).
Result<QByteArray> write(const Contents &contents);

// What a read gave, field by field in file order, so that a window can fill what was read
// before a failure: a field is set only when it and every field before it were read.
struct Loaded
{
    std::optional<QString> size;
    std::optional<bool> reverse;
    std::optional<QString> spacing;
    std::optional<QString> delay;
    std::optional<QString> text;
    // Why the read stopped; "" when the whole file was read.
    QString error;
    bool ok() const { return error.isEmpty(); }
    // The fields read, and a new symbol's in place of those that were not.
    Contents contents() const;
};

// Lines end at LF with every CR dropped; line 2 must be the number 0 or 1; line 9's characters
// begin the text; the text is cut before the first "@ENDDM@", or taken whole without one. A
// file that ends before its ninth line end fails with "Input past end of file".
Loaded read(const QByteArray &bytes);

} // namespace DataMatrixFile

// The visible form of a text with control codes: CR as "[CR]", LF as "[LF]", every other
// character below 32 or above 126 as "[" two upper-case hexadecimal digits "]".
QString ShowCR(const QString &text);
