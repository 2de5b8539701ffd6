/*
 * Decides whether a client may be served by comparing its address with a list from the settings
 * file. allowed() calls reload() first, which returns early while the file's time and size are
 * unchanged, so edits take effect without a restart.
 */
#include "dataserver/dspeers.h"

#include "core/installfolder.h"
#include "core/settings.h"

#include <QFileInfo>
#include <QHostInfo>

bool DsPeers::allowed(const QHostAddress &peer)
{
    reload();
    if (m_any)
        return true;
    for (const QHostAddress &a : m_addresses)
        if (a.isEqual(peer, QHostAddress::ConvertV4MappedToIPv4))
            return true;
    return false;
}

void DsPeers::reload()
{
    const QFileInfo ini(InstallFolder::settingsPath());
    const QDateTime stamp = ini.exists() ? ini.lastModified() : QDateTime();
    const qint64 size = ini.exists() ? ini.size() : -1;
    // m_loaded forces the first pass: a missing file gives the same null time and -1 as the
    // initial members.
    if (m_loaded && stamp == m_stamp && size == m_size)
        return;
    m_loaded = true;
    m_stamp = stamp;
    m_size = size;
    m_addresses.clear();
    const QList<QPair<QString, QString>> machines = modMain::ReadSettingSection(QStringLiteral("Machines"));
    // Entries that give no address still count here, so a list of nothing else admits nobody
    // rather than anyone.
    m_any = machines.isEmpty();
    for (const auto &[name, value] : machines) {
        const QString text = value.trimmed();
        QHostAddress address;
        if (address.setAddress(text)) {
            m_addresses << address;
            continue;
        }
        // A machine named by its host name: looked up once per change of the list.
        if (!text.isEmpty())
            m_addresses << QHostInfo::fromName(text).addresses();
    }
}
