#pragma once

#include "dataserver/dsnotifier.h"

class QWidget;

// The server's messages in modeless message boxes, so serving goes on while one is up.
class QtNotifier : public DsNotifier
{
public:
    explicit QtNotifier(QWidget *owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget *owner) { m_owner = owner; }
    void notify(const QString &text) override;

private:
    QWidget *m_owner;
};
