#pragma once

#include "core/prompts.h"

class QWidget;

// The program's prompts: Qt message boxes, input boxes and standard dialogs.
class QtPrompts : public Prompts
{
public:
    // Dialogs without an owner of their own are centred over this window.
    void setMainWindow(QWidget *w) { m_main = w; }

    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
    QStringList openFiles(const FileRequest &request) override;
    QString folder(const FileRequest &request) override;
    std::optional<QColor> colour(const QColor &initial, const QString &title) override;

    // "Description|*.a;*.b|Other|*.c" as Qt's "Description (*.a *.b);;Other (*.c)".
    static QString qtFilter(const QString &filter, int index, QString *selected);

private:
    QWidget *parentFor(const FileRequest &request) const;
    QWidget *m_main = nullptr;
};
