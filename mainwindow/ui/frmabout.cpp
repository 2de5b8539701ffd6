/*
 * Builds the whole About window in its constructor, taking the texts from ProgramInfo and the
 * build date from the file date of the running executable. Nothing is refreshed afterwards, so the
 * caller makes a new window for each showing. The second button leads to StartSysInfo, which
 * leaves the window open whether or not the program starts.
 */
#include "mainwindow/ui/frmabout.h"

#include "core/files.h"
#include "core/prompts.h"
#include "core/twips.h"
#include "mainwindow/programinfo.h"
#include "mainwindow/systeminfo.h"
#include "mainwindow/ui/programicon.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Torvane"));
    setModal(true);

    picIcon = new QLabel(this);
    picIcon->setPixmap(ProgramIcon::pixmap(48));
    picIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    lblTitle = new QLabel(ProgramInfo::title(), this);
    QFont titleFont = lblTitle->font();
    // The title is scaled from the label's own font, so it follows the desktop's text size: 10
    // points give 15.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblVersion = new QLabel(QStringLiteral("Version ") + ProgramInfo::versionText(), this);
    lblDate = new QLabel(QStringLiteral("Build Date ")
                             + ProgramInfo::generalDate(modMain::FileModifiedDate(QCoreApplication::applicationFilePath())),
                         this);

    // The sunken double line: grey above white.
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    lblCopyright = new QLabel(ProgramInfo::copyright(), this);
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(8.25);
    lblCopyright->setFont(small);
    lblCopyright->setWordWrap(true);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    // With auto-default off, Enter still presses OK while this button has the focus.
    cmdSysInfo->setAutoDefault(false);

    auto *texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addWidget(lblDate);
    texts->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(picIcon);
    top->addSpacing(8);
    top->addLayout(texts, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblCopyright, 1, Qt::AlignTop);
    bottom->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(line);
    layout->addLayout(bottom);

    // Without a screen the usual 96 dots per inch stand in, where a pixel is 15 twips: 5655 by
    // 3630 twips give 377 by 242 pixels. The size hint wins where it is larger, so that big fonts
    // are not cut off in a window that cannot be resized.
    const QScreen *s = screen();
    const double dpiX = s ? s->logicalDotsPerInchX() : 96.0;
    const double dpiY = s ? s->logicalDotsPerInchY() : 96.0;
    setFixedSize(QSize(Twips::toPixels(5655, dpiX), Twips::toPixels(3630, dpiY)).expandedTo(sizeHint()));

    // Enter and Esc both close the window: OK is the default button and Esc rejects.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

void frmAbout::StartSysInfo()
{
    // A false result is the only sign of failure here, and it is answered with the fixed message.
    if (!SystemInfo::start())
        Prompts::current().message(QLatin1String(SystemInfo::UnavailableMessage));
}
