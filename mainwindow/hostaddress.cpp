/*
 * Accepts what QHostAddress can parse, and otherwise tests the text against a host name pattern.
 */
#include "mainwindow/hostaddress.h"

#include <QHostAddress>
#include <QRegularExpression>

bool isHostAddress(const QString &address)
{
    if (address.isEmpty())
        return false;
    if (!QHostAddress(address).isNull())
        return true;
    // The lookahead caps the whole at 253 characters; a label holds up to 63 (1 + 61 + 1), and one
    // final dot may follow.
    static const QRegularExpression host(QStringLiteral("^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:"
                                                        "\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?$"));
    return host.match(address).hasMatch();
}
