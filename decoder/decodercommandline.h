#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The decoder's two paths: the image to read and the result file to write.
struct DecoderPaths
{
    QString image;
    QString output;
};

namespace DecoderCommandLine {

// Cuts one argument text of the form "image path" "output path" into its two paths, with the
// double quote as the only delimiter: blanks inside the quotes belong to the paths, the one
// character between the quoted paths is skipped, and a text without quotes is one path.
DecoderPaths split(const QString &text);

// The paths from the program's arguments (without the program itself): two arguments are the
// paths as they stand, one argument is split as above. Nothing when a path is missing or empty.
std::optional<DecoderPaths> parse(const QStringList &arguments);

} // namespace DecoderCommandLine
