#include "decoder/decodercommandline.h"

namespace DecoderCommandLine {

namespace {

// The next token from `pos`: quotes at the position are skipped, the token runs to the next
// quote or the end, and `pos` moves behind that quote.
QString nextToken(const QString &text, qsizetype &pos)
{
    while (pos < text.size() && text.at(pos) == u'"')
        ++pos;
    if (pos >= text.size())
        return {};
    qsizetype end = text.indexOf(u'"', pos);
    if (end < 0)
        end = text.size();
    const QString token = text.mid(pos, end - pos);
    pos = end + 1;
    return token;
}

} // namespace

DecoderPaths split(const QString &text)
{
    DecoderPaths paths;
    qsizetype pos = 0;
    paths.image = nextToken(text, pos);
    if (paths.image.isEmpty())
        return paths;
    ++pos;
    paths.output = nextToken(text, pos);
    return paths;
}

std::optional<DecoderPaths> parse(const QStringList &arguments)
{
    DecoderPaths paths;
    if (arguments.size() == 2)
        paths = { arguments.at(0), arguments.at(1) };
    else if (arguments.size() == 1)
        paths = split(arguments.at(0));
    else
        return std::nullopt;
    if (paths.image.isEmpty() || paths.output.isEmpty())
        return std::nullopt;
    return paths;
}

} // namespace DecoderCommandLine
