#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes the addresses QDesktopServices would hand to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};
