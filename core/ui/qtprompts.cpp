#include "core/ui/qtprompts.h"

#include "core/ui/frmdirectory.h"

#include "core/filedialogs.h"
#include "core/filefilter.h"
#include "core/ui/ccommondialog.h"
#include "core/ui/placement.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QString caption(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

QMessageBox::StandardButton standardButton(Prompts::Answer a)
{
    switch (a) {
    case Prompts::Answer::Ok:
        return QMessageBox::Ok;
    case Prompts::Answer::Cancel:
        return QMessageBox::Cancel;
    case Prompts::Answer::Yes:
        return QMessageBox::Yes;
    case Prompts::Answer::No:
        return QMessageBox::No;
    case Prompts::Answer::Retry:
        return QMessageBox::Retry;
    case Prompts::Answer::Abort:
        return QMessageBox::Abort;
    case Prompts::Answer::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::NoButton;
}

// A message box at least as wide as its title bar needs, so that the window manager does not
// cut the title of a box whose text is short. The box sets its own fixed size whenever it is
// shown or laid out again; the width is raised after it.
class WholeTitleMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent *e) override
    {
        const bool done = QMessageBox::event(e);
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::LayoutRequest:
        case QEvent::FontChange:
        case QEvent::WindowTitleChange:
            keepTitleWhole();
            break;
        default:
            break;
        }
        return done;
    }

private:
    void keepTitleWhole()
    {
        const int need = Placement::titleBarWidth(this, windowTitle());
        if (width() < need)
            setFixedSize(need, height());
    }
};

} // namespace

QWidget *QtPrompts::askingWindow(QWidget *fallback)
{
    // A box shown from a dialog belongs to that dialog; one shown by a tool window's command
    // (Setup, Security) to that window, so that the window manager keeps the window above the
    // main one. The window is the one the command declared: right after a dialog closed the
    // window manager may not have made it active again yet.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (auto *asking = qobject_cast<QWidget *>(Prompts::askingWindow()); asking && asking->isVisible())
        return asking->window();
    if (QWidget *active = QApplication::activeWindow())
        return active;
    if (QWidget *focus = QApplication::focusWidget())
        return focus->window();
    return fallback;
}

QWidget *QtPrompts::parentFor(const FileRequest &request) const
{
    if (auto *w = qobject_cast<QWidget *>(request.owner))
        return w;
    return askingWindow(m_main);
}

Prompts::Answer QtPrompts::message(const QString &text, Buttons buttons, Icon icon, const QString &title,
    std::optional<Answer> defaultButton, std::optional<Answer> escapeButton)
{
    WholeTitleMessageBox box(askingWindow(m_main));
    box.setWindowTitle(caption(title));
    box.setText(text);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case Buttons::Ok:
        set = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        set = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        set = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case Buttons::RetryCancel:
        set = QMessageBox::Retry | QMessageBox::Cancel;
        break;
    case Buttons::AbortRetryIgnore:
        set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        break;
    }
    box.setStandardButtons(set);
    box.setDefaultButton(standardButton(defaultButton.value_or(firstButton(buttons))));
    if (escapeButton)
        box.setEscapeButton(standardButton(*escapeButton));
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtPrompts::input(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text
        = QInputDialog::getText(askingWindow(m_main), caption(title), prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtPrompts::qtFilter(const QString &filter, int index, QString *selected)
{
    return FileFilter::qtFilter(filter, index, selected);
}

bool QtPrompts::runFileDialog(cCommonDialog &cD, const FileRequest &request, int flags, bool save)
{
    QWidget *owner = parentFor(request);
    cD.filename = request.fileName;
    cD.Filter = request.filter;
    cD.FilterIndex = request.filterIndex;
    cD.flags = flags;
    cD.DefaultExt = request.defaultExt;
    cD.DialogTitle = request.title;
    cD.hWnd = owner;
    cD.InitDir = request.folder;
    // The companion lives exactly as long as the dialog, so every dialog starts from its defaults.
    const std::unique_ptr<QObject> companion = m_companion ? m_companion(cD, request, owner) : nullptr;
    return save ? cD.ShowSave() : cD.ShowOpen();
}

QString QtPrompts::openFile(const FileRequest &request)
{
    cCommonDialog cD;
    return runFileDialog(cD, request, cCommonDialog::FileMustExist, false) ? cD.filename : QString();
}

QString QtPrompts::saveFile(const FileRequest &request)
{
    cCommonDialog cD;
    return runFileDialog(cD, request, 0, true) ? cD.filename : QString();
}

QStringList QtPrompts::openFiles(const FileRequest &request)
{
    FileRequest r = request;
    r.fileName.clear();
    cCommonDialog cD;
    if (!runFileDialog(cD, r, cCommonDialog::AllowMultiSelect | cCommonDialog::FileMustExist, false))
        return {};
    QString dir;
    QStringList names;
    int count = 0;
    modMain::ParseMultiFileName(cD.filename, dir, names, count);
    if (count == 1 && dir.isEmpty())
        return names;
    QStringList paths;
    for (const QString &n : names)
        paths << QDir(dir).filePath(n);
    return paths;
}

QString QtPrompts::folder(const FileRequest &request)
{
    // The program's own folder window, which can also make a folder.
    frmDirectory dialog(parentFor(request));
    dialog.initialDirectory = request.folder;
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    dialog.exec();
    return dialog.selectedPath;
}

std::optional<QColor> QtPrompts::colour(const QColor &initial, const QString &title)
{
    const QColor c = QColorDialog::getColor(initial, askingWindow(m_main), caption(title));
    if (!c.isValid())
        return std::nullopt;
    return c;
}
