#pragma once

// The wait window and the controller file picker without windows. The wait texts are noted; the
// picker offers what the real one would (the latest listing, sorted, less what the caller's
// offer removes) and picks what the test queued for that use.

#include "core/modcomm.h"
#include "core/transfers.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <QUrl>

#include <algorithm>

class FakeScreens : public TransferScreens
{
public:
    void showWait(const QString &action) override
    {
        waits << action;
        shown = true;
    }
    void closeWait() override
    {
        shown = false;
        ++closed;
    }
    QStringList pickControllerFiles(const Picker &picker) override
    {
        QStringList names = TransferNames::readListing(ControllerLink::ControllerFileList()).valueOr({});
        std::sort(names.begin(), names.end());
        if (picker.offer)
            names.erase(std::remove_if(names.begin(), names.end(), [&](const QString &n) { return !picker.offer(n); }),
                names.end());
        offered << names;
        singles << picker.single;
        captions << (picker.caption.isEmpty() ? QStringLiteral("Select File to Upload") : picker.caption);
        const QStringList want = picks.isEmpty() ? QStringList() : picks.dequeue();
        QStringList picked;
        for (const QString &n : std::as_const(names)) {
            if (want.contains(n) || want == QStringList { QStringLiteral("*") })
                picked << n;
        }
        if (picker.single && picked.size() > 1)
            picked = QStringList { picked.first() };
        return picked;
    }
    bool openUrl(const QUrl &url) override
    {
        urls << url;
        return urlHandled;
    }

    QStringList waits; // every wait text shown, in order
    bool shown = false; // the wait window is up
    int closed = 0; // how often it was closed
    QList<QStringList> offered; // what the picker offered, per use
    QStringList captions;
    QList<bool> singles; // whether each use allowed one name only
    QQueue<QStringList> picks; // names to pick, per use; {"*"} picks every offered name
    QList<QUrl> urls;
    bool urlHandled = true; // false: no program takes the address
};
