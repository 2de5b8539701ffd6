/*
 * Builds a window of three frames and keeps it current from the signals of the server and the
 * message log. The constructor does nearly all the work: it creates and places the controls, lets
 * fitCaptions correct the places for the font in use, connects the signals and then fills in the
 * request count and the summary. Places are written in twips and pass through place and px, so the
 * layout follows the screen's resolution. The server is needed throughout, while the log may be
 * null.
 */
#include "dataserver/ui/frmds.h"

#include "core/clock.h"
#include "dataserver/dataserver.h"
#include "dataserver/dssummary.h"
#include "dataserver/messagelog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {

// The style hint lets Qt pick another typewriter font where Courier is not installed. The
// summary's header and lines share this font, so equal character positions have equal widths in
// both.
QFont courier()
{
    QFont f(QStringLiteral("Courier"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(9.75);
    return f;
}

} // namespace

frmDS::frmDS(DataServer *server, MessageLog *log, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_server(server)
    , m_log(log)
{
    setObjectName(QStringLiteral("frmDS"));
    setWindowTitle(DataServerWindowTitle());
    // At 96 dpi this gives 443 by 561 pixels. The size is fixed, so a frame that grows needs these
    // numbers raised too.
    setFixedSize(px(6645), px(8415));
    // The places are laid out for a small dialog font; larger ones would clip the captions.
    QFont small = font();
    // Set before any label exists, because child widgets inherit the font and fitCaptions later
    // measures the captions in it.
    small.setPointSizeF(8);
    setFont(small);

    Frame1 = new QGroupBox(this);
    place(Frame1, 60, 60, 6495, 3075);
    // Positions are relative to the parent handed in, so the numbers for controls in a frame count
    // from that frame's corner, not the window's.
    auto label = [this](QWidget *parent, const QString &text, int l, int t, int w, int h) {
        auto *lab = new QLabel(text, parent);
        place(lab, l, t, w, h);
        return lab;
    };
    auto edit = [this](QWidget *parent, int l, int t, int w, int h) {
        auto *e = new QLineEdit(parent);
        place(e, l, t, w, h);
        return e;
    };
    Label1 = label(Frame1, QStringLiteral("Last Time:"), 120, 240, 795, 255);
    txtTime = edit(Frame1, 960, 240, 3495, 285);
    Label2 = label(Frame1, QStringLiteral("Last IP:"), 120, 600, 795, 255);
    txtIp = edit(Frame1, 960, 600, 2415, 285);
    Label3 = label(Frame1, QStringLiteral("Last Job:"), 120, 960, 795, 255);
    txtJob = edit(Frame1, 960, 960, 2415, 285);
    Label5 = label(Frame1, QStringLiteral("Request Count:"), 3600, 960, 1215, 255);
    txtCount = edit(Frame1, 4860, 960, 1515, 285);
    Label4 = label(Frame1, QStringLiteral("Last Vtext:"), 120, 1320, 795, 255);
    txtVtext = new QPlainTextEdit(Frame1);
    place(txtVtext, 960, 1320, 5415, 1605);

    Frame2 = new QGroupBox(QStringLiteral("Access Summary"), this);
    place(Frame2, 60, 3180, 6495, 3075);
    labTitle = label(Frame2, QString(), 180, 240, 4635, 255);
    labTitle->setFont(courier());
    List1 = new QListWidget(Frame2);
    List1->setFont(courier());
    place(List1, 120, 480, 6255, 2010);
    cmdClear = new QPushButton(QStringLiteral("Clear"), Frame2);
    place(cmdClear, 5400, 2640, 1035, 375);

    Frame3 = new QGroupBox(QStringLiteral("Messages"), this);
    place(Frame3, 60, 6300, 6495, 2055);
    lstMessages = new QListWidget(Frame3);
    place(lstMessages, 120, 240, 5175, 1695);
    cmdClearMessages = new QPushButton(QStringLiteral("Clear"), Frame3);
    place(cmdClearMessages, 5400, 1560, 1035, 375);

    // Runs once the captions, their boxes and txtVtext are placed, since it starts from their
    // drawn positions and takes its right edge from txtVtext.
    fitCaptions();

    // The two lists are paired by index: a control added to one needs its name at the same
    // position in the other, or later names shift and at() can run past the end.
    const QList<QWidget *> named = { Frame1, Label1, txtTime, Label2, txtIp, Label3, txtJob, Label5, txtCount, Label4,
        txtVtext, Frame2, labTitle, List1, cmdClear, Frame3, lstMessages, cmdClearMessages };
    const QStringList names
        = { "Frame1", "Label1", "txtTime", "Label2", "txtIp", "Label3", "txtJob", "Label5", "txtCount", "Label4",
              "txtVtext", "Frame2", "labTitle", "List1", "cmdClear", "Frame3", "lstMessages", "cmdClearMessages" };
    for (int i = 0; i < named.size(); ++i)
        named.at(i)->setObjectName(names.at(i));

    connect(cmdClear, &QPushButton::clicked, this, &frmDS::cmdClear_Click);
    // The signal carries only the address; the time shown is the clock's reading when this slot
    // runs, in the system's long format.
    connect(m_server, &DataServer::connectionAccepted, this, [this](const QString &ip) {
        const QDateTime now = Clock::current().now();
        const QLocale locale = QLocale::system();
        txtIp->setText(ip);
        txtTime->setText(locale.toString(now.date(), QLocale::LongFormat) + QLatin1Char(' ')
            + locale.toString(now.time(), QLocale::LongFormat));
    });
    connect(m_server, &DataServer::requestTaken, this, [this](const QString &job, int count) {
        txtJob->setText(job);
        txtCount->setText(QString::number(count));
    });
    // The text is taken by value because replace changes it in place.
    connect(m_server, &DataServer::vtextChanged, this,
        [this](QString text) { txtVtext->setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n"))); });
    connect(m_server, &DataServer::summaryChanged, this, &frmDS::LoadSummary);

    if (m_log) {
        // Lines logged before the window existed are copied in once; later ones arrive through
        // added.
        lstMessages->addItems(m_log->lines());
        connect(m_log, &MessageLog::added, this, [this](const QString &line, int dropped) {
            // The log tells how many of its oldest lines it gave up for the new one, and as many
            // leave the top here, which keeps both in step. takeItem hands over ownership, so the
            // item must be deleted.
            for (int i = 0; i < dropped && lstMessages->count() > 0; ++i)
                delete lstMessages->takeItem(0);
            lstMessages->addItem(line);
            // A long message is read whole from its tip.
            lstMessages->item(lstMessages->count() - 1)->setToolTip(line);
            lstMessages->scrollToBottom();
        });
        // The button clears the log, not the list; the list empties when the log reports it,
        // whoever cleared it.
        connect(m_log, &MessageLog::cleared, lstMessages, &QListWidget::clear);
        connect(cmdClearMessages, &QPushButton::clicked, m_log, &MessageLog::clear);
    } else {
        // Without a log the list stays empty and there is nothing for the button to clear.
        cmdClearMessages->setEnabled(false);
    }

    // The signals tell only of later changes, so the state reached before the window was made is
    // fetched here.
    txtCount->setText(QString::number(m_server->requestCount()));
    LoadSummary();
}

void frmDS::LoadSummary()
{
    const DsSummary::View view = DsSummary::LoadSummary();
    labTitle->setText(view.header);
    // addItems appends, so without this each summaryChanged would repeat the old lines below the
    // header.
    List1->clear();
    List1->addItems(view.lines);
}

void frmDS::cmdClear_Click()
{
    // Through the server, so that a group of requests being written cannot bring it back.
    m_server->clearSummary();
}

void frmDS::closeEvent(QCloseEvent *event)
{
    // Quits outright, since Qt by itself ends the program only when the last window closes, and a
    // message box may still be open.
    event->accept();
    QCoreApplication::quit();
}

// The captions are measured in the font in use, which may be wider than the one the places
// were drawn for: a caption is never cut, its box moves right and keeps its right edge.
void frmDS::fitCaptions()
{
    const int gap = px(45);
    // Widens the label up to left, never narrowing it, and moves the box's left edge there.
    // QRect's right() is the last pixel inside, hence the + 1: a box at 64 of width 161 ends at
    // 224, and moved to 70 it becomes 155 wide.
    const auto fit = [](QLabel *label, QWidget *box, int left) {
        label->resize(std::max(label->width(), left - label->x()), label->height());
        const int right = box->geometry().right();
        box->setGeometry(left, box->y(), right - left + 1, box->height());
    };
    // Starting from the drawn position means the boxes never move left. One column serves all four
    // captions, so their boxes stay aligned: a caption at 8 that needs 60 pixels, with a gap of 3,
    // moves them from 64 to 71.
    int column = txtTime->x();
    for (QLabel *label : { Label1, Label2, Label3, Label4 })
        column = std::max(column, label->x() + label->sizeHint().width() + gap);
    // The date and time of the last request take the width of the frame.
    txtTime->setGeometry(
        txtTime->x(), txtTime->y(), txtVtext->geometry().right() - txtTime->x() + 1, txtTime->height());
    // Comes after txtTime was widened, because fit keeps the right edge it finds.
    fit(Label1, txtTime, column);
    fit(Label2, txtIp, column);
    fit(Label3, txtJob, column);
    fit(Label4, txtVtext, column);
    for (QLabel *label : { Label1, Label2, Label3, Label4, Label5 })
        label->setMinimumHeight(label->sizeHint().height());
    // Label5 stands in a second column and is measured alone, so a wide caption there does not
    // shift the other boxes.
    const int count = std::max(txtCount->x(), Label5->x() + Label5->sizeHint().width() + gap);
    fit(Label5, txtCount, count);
}

// An inch has 1440 twips: 60 twips are 4 pixels at 96 dpi and 5 at 120 dpi. Without a screen 96
// dpi is assumed.
int frmDS::px(int twips) const
{
    const QScreen *s = screen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    return qRound(twips * dpi / 1440.0);
}

void frmDS::place(QWidget *w, int left, int top, int width, int height) const
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}
