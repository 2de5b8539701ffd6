#pragma once

#include <QString>

// Whether address may follow "ftp://" or stand as a machine's address: an IPv4 or IPv6
// address, or a host name of dot-separated labels (letters, digits, inner hyphens).
bool isHostAddress(const QString &address);
