#pragma once

#include "core/prompts.h"

#include <QObject>

#include <functional>
#include <memory>

class QWidget;
class cCommonDialog;

// The program's prompts: Qt message boxes, input boxes and standard dialogs.
class QtPrompts : public Prompts
{
public:
    // Made for every open, save and multiple-open dialog before it is shown and destroyed after
    // it closed: it follows the dialog through cD's signals and may put a pane into it
    // (cCommonDialog::setPreviewPane). request.preview and request.startInPreview say whether
    // the job preview is wanted; owner is the window the dialog belongs to (or none).
    using Companion
        = std::function<std::unique_ptr<QObject>(cCommonDialog &cD, const FileRequest &request, QWidget *owner)>;

    // Dialogs without an owner of their own belong to the window that asks, else to this one.
    void setMainWindow(QWidget *w) { m_main = w; }
    void setFileDialogCompanion(Companion companion) { m_companion = std::move(companion); }

    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title,
        std::optional<Answer> defaultButton, std::optional<Answer> escapeButton) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
    QStringList openFiles(const FileRequest &request) override;
    QString folder(const FileRequest &request) override;
    std::optional<QColor> colour(const QColor &initial, const QString &title) override;

    // "Description|*.a;*.b|Other|*.c" as Qt's "Description (*.a *.b);;Other (*.c)".
    static QString qtFilter(const QString &filter, int index, QString *selected);

    // The window a box or dialog belongs to: the open dialog, else the window whose command
    // runs (Prompts::Asking), else the active window, else the window holding the focus, else
    // fallback.
    static QWidget *askingWindow(QWidget *fallback);

private:
    QWidget *parentFor(const FileRequest &request) const;
    // Runs one file dialog; false on Cancel. cD.filename holds the result.
    bool runFileDialog(cCommonDialog &cD, const FileRequest &request, int flags, bool save);

    QWidget *m_main = nullptr;
    Companion m_companion;
};
