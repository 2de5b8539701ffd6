/*
 * Puts each text in a new box, shown without waiting, which frees itself once closed.
 */
#include "dataserver/ui/qtnotifier.h"

#include <QMessageBox>

void QtNotifier::notify(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("TorvaneDS"), text, QMessageBox::Ok, m_owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
