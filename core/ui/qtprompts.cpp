#include "core/ui/qtprompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QString caption(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

} // namespace

QWidget *QtPrompts::parentFor(const FileRequest &request) const
{
    if (auto *w = qobject_cast<QWidget *>(request.owner))
        return w;
    return m_main ? m_main : QApplication::activeWindow();
}

Prompts::Answer QtPrompts::message(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    QMessageBox box(m_main ? m_main : QApplication::activeWindow());
    box.setWindowTitle(caption(title));
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case Buttons::Ok: set = QMessageBox::Ok; break;
    case Buttons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; break;
    case Buttons::AbortRetryIgnore: set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    }
    box.setStandardButtons(set);
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return Answer::Cancel;
    }
}

std::optional<QString> QtPrompts::input(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_main ? m_main : QApplication::activeWindow(), caption(title),
                                               prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtPrompts::qtFilter(const QString &filter, int index, QString *selected)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString entry = parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
        out << entry;
        if (selected && i / 2 + 1 == index)
            *selected = entry;
    }
    return out.join(QStringLiteral(";;"));
}

QString QtPrompts::openFile(const FileRequest &request)
{
    QString selected;
    const QString qf = qtFilter(request.filter, request.filterIndex, &selected);
    QFileDialog dialog(parentFor(request), request.title, request.folder, qf);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!selected.isEmpty())
        dialog.selectNameFilter(selected);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString QtPrompts::saveFile(const FileRequest &request)
{
    QString selected;
    const QString qf = qtFilter(request.filter, request.filterIndex, &selected);
    QFileDialog dialog(parentFor(request), request.title, request.folder, qf);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!selected.isEmpty())
        dialog.selectNameFilter(selected);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QStringList QtPrompts::openFiles(const FileRequest &request)
{
    QString selected;
    const QString qf = qtFilter(request.filter, request.filterIndex, &selected);
    QFileDialog dialog(parentFor(request), request.title, request.folder, qf);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (!selected.isEmpty())
        dialog.selectNameFilter(selected);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtPrompts::folder(const FileRequest &request)
{
    return QFileDialog::getExistingDirectory(parentFor(request), request.title, request.folder,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

std::optional<QColor> QtPrompts::colour(const QColor &initial, const QString &title)
{
    const QColor c = QColorDialog::getColor(initial, m_main ? m_main : QApplication::activeWindow(), caption(title));
    if (!c.isValid())
        return std::nullopt;
    return c;
}
