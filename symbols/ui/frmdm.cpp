#include "symbols/ui/frmdm.h"

#include "core/files.h"
#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "core/tempfolder.h"
#include "core/text8.h"
#include "core/textutil.h"
#include "core/transfers.h"
#include "core/twips.h"
#include "core/ui/imagecanvas.h"
#include "core/ui/placement.h"
#include "core/ui/shell.h"
#include "core/vartext.h"
#include "symbols/iso15434.h"
#include "symbols/symboldrawing.h"
#include "symbols/symbolexchange.h"
#include "symbols/ui/spanhighlighter.h"
#include "symbols/ui/symbolpicture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace {

const QString Caption = QStringLiteral("Edit Data Matrix");

// The box shows a text with CR LF, a lone CR or a lone LF as one line break; typed line
// breaks are kept as CR LF.
QString toBoxText(const QString &text)
{
    QString box = text;
    box.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return box;
}

QString fromBoxText(const QString &box)
{
    QString text = box;
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text;
}

// The readable mark of a control code, "" for other characters.
QString controlMark(ushort c)
{
    static const char *const names[32] = { "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
        "VT", "FF", "CR", "SO", "SI", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC",
        "FS", "GS", "RS", "US" };
    if (c < 32)
        return QLatin1Char('<') + QLatin1String(names[c]) + QLatin1Char('>');
    if (c == 127)
        return QStringLiteral("<DEL>");
    return {};
}

} // namespace

frmDM::frmDM(Shell &shell, ProgramRunner run, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_shell(shell)
    , m_run(std::move(run))
    , m_document(shell.prompts())
{
    setObjectName(QStringLiteral("frmDM"));
    setWindowTitle(Caption);
    // The places are given in twips for an 8-point face; larger texts would be cut.
    QFont face = font();
    face.setPointSizeF(8);
    setFont(face);
    const auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    Label1 = new QLabel(QStringLiteral("Input Data (Including Datecodes/Serial Numbers)"), this);
    txtInput = new QTextEdit(this);
    Label5 = new QLabel(QStringLiteral("Data to Encode"), this);
    txtDM = new QTextEdit(this);
    Label2 = new QLabel(QStringLiteral("Density"), this);
    cmbDensity = new QComboBox(this);
    chkReverse = new QCheckBox(QStringLiteral("Reverse"), this);
    chkReverse->setLayoutDirection(Qt::RightToLeft);
    Label3 = new QLabel(QStringLiteral("Spacing"), this);
    txtSpacing = new QLineEdit(this);
    Label4 = new QLabel(QStringLiteral("Delay"), this);
    txtDelay = new QLineEdit(this);
    cmdUpdate = new QPushButton(QStringLiteral("&Update Data/Image"), this);
    cmdcopy = new QPushButton(QStringLiteral("Copy &Image to Clipboard"), this);
    // Alt+U is Update's: Upload takes Alt+P.
    cmdUpload = new QPushButton(QStringLiteral("U&pload"), this);
    cmdDownload = new QPushButton(QStringLiteral("&Download"), this);
    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    picDraw = new SymbolPicture(this);
    chk15434 = new QCheckBox(QStringLiteral("Decode ISO/IEC 15434 (type 12)"), this);
    Frame1 = new QGroupBox(QStringLiteral("ISO/IEC 15434 (type 12)"), this);
    txtValidate = new QTextEdit(Frame1);
    named(Label1, "Label1");
    named(txtInput, "txtInput");
    named(Label5, "Label5");
    named(txtDM, "txtDM");
    named(Label2, "Label2");
    named(cmbDensity, "cmbDensity");
    named(chkReverse, "chkReverse");
    named(Label3, "Label3");
    named(txtSpacing, "txtSpacing");
    named(Label4, "Label4");
    named(txtDelay, "txtDelay");
    named(cmdUpdate, "cmdUpdate");
    named(cmdcopy, "cmdcopy");
    named(cmdUpload, "cmdUpload");
    named(cmdDownload, "cmdDownload");
    named(cmdOk, "cmdOk");
    named(cmdCancel, "cmdCancel");
    named(picDraw, "picDraw");
    named(chk15434, "chk15434");
    named(Frame1, "Frame1");
    named(txtValidate, "txtValidate");

    Label1->setGeometry(place(120, 120, 3915, 255));
    txtInput->setGeometry(place(60, 360, 5715, 1215));
    Label5->setGeometry(place(5880, 120, 1215, 255));
    txtDM->setGeometry(place(5880, 360, 5655, 1215));
    Label2->setGeometry(place(120, 1680, 615, 255));
    cmbDensity->setGeometry(place(840, 1680, 1215, 315));
    chkReverse->setGeometry(place(2160, 1680, 975, 255));
    Label3->setGeometry(place(3360, 1680, 615, 255));
    txtSpacing->setGeometry(place(4080, 1680, 735, 285));
    Label4->setGeometry(place(4920, 1680, 615, 255));
    txtDelay->setGeometry(place(5520, 1680, 735, 285));
    cmdUpdate->setGeometry(place(120, 2040, 1935, 375));
    cmdcopy->setGeometry(place(2160, 2040, 1935, 375));
    cmdUpload->setGeometry(place(7380, 2040, 975, 375));
    cmdDownload->setGeometry(place(8400, 2040, 975, 375));
    cmdOk->setGeometry(place(9480, 2040, 975, 375));
    cmdCancel->setGeometry(place(10560, 2040, 975, 375));
    picDraw->setGeometry(place(120, 2520, 3255, 2895));
    picDraw->setPictureSize(picDraw->size());
    chk15434->setGeometry(place(7380, 2520, 3435, 255));
    Frame1->setGeometry(place(7380, 2820, 4155, 3435));
    txtValidate->setGeometry(place(60, 240, 4035, 3075));
    Frame1->hide();
    resize(px(11595), px(6315));
    // Captions wider than their place in this face grow to the right rather than being cut;
    // each has room there or ends under the box that follows it.
    for (QWidget *w : std::initializer_list<QWidget *> { Label1, Label2, Label3, Label4, Label5, cmdcopy, cmdUpdate })
        w->resize(std::max(w->width(), w->sizeHint().width()), w->height());
    chkReverse->resize(std::max(chkReverse->width(), Placement::neededWidth(chkReverse)), chkReverse->height());

    // Long lines scroll sideways in all three boxes.
    for (QTextEdit *box : { txtInput, txtDM, txtValidate }) {
        box->setLineWrapMode(QTextEdit::NoWrap);
        box->setAcceptRichText(false);
    }
    txtDM->setReadOnly(true);
    txtValidate->setReadOnly(true);
    txtValidate->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    m_inputColours = new SpanHighlighter(txtInput->document(),
        [this](const QString &text) { return Iso15434::inputColours(text, chk15434->isChecked()); });
    m_dataColours = new SpanHighlighter(txtDM->document(), [this](const QString &) {
        QList<Iso15434::Span> shown;
        // Each place of the box shows one data character (a control code's mark takes several
        // places, the LF of a CR LF shares its CR's line break) and takes that character's colour.
        QList<quint32> colourAt(m_data.size(), Iso15434::Black);
        for (const Iso15434::Span &span : Iso15434::dataColours(m_data, chk15434->isChecked())) {
            for (int k = span.start; k < span.start + span.length && k < colourAt.size(); ++k)
                colourAt[k] = span.rgb;
        }
        for (int i = 0; i < m_dataIndex.size(); ++i) {
            const quint32 rgb = colourAt.value(m_dataIndex.at(i), Iso15434::Black);
            if (rgb != Iso15434::Black)
                shown.append({ i, 1, rgb });
        }
        return shown;
    });

    connect(txtInput, &QTextEdit::textChanged, this, &frmDM::inputEdited);
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { UpdateDM(); });
    connect(cmbDensity, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading) {
            edited();
            UpdateDM();
        }
    });
    connect(chkReverse, &QCheckBox::toggled, this, [this] {
        // A load sets the box on its way; the update after the load draws the loaded symbol.
        if (!m_loading) {
            edited();
            UpdateDM();
        }
    });
    for (QLineEdit *box : { txtSpacing, txtDelay })
        connect(box, &QLineEdit::textEdited, this, &frmDM::edited);
    connect(chk15434, &QCheckBox::toggled, this, [this](bool on) {
        Frame1->setVisible(on);
        applyResizeRule();
        CheckIso15434();
    });
    connect(cmdcopy, &QPushButton::clicked, this, &frmDM::copyImage);
    connect(cmdOk, &QPushButton::clicked, this, &frmDM::save);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdDownload, &QPushButton::clicked, this, &frmDM::download);
    connect(cmdUpload, &QPushButton::clicked, this, &frmDM::upload);
}

frmDM::~frmDM() = default;

int frmDM::px(double twips) const
{
    return Twips::toPixels(twips, logicalDpiY());
}

QRect frmDM::place(int left, int top, int width, int height) const
{
    return { px(left), px(top), px(width), px(height) };
}

QString frmDM::fileName() const
{
    return m_document.isNew() ? QString() : m_document.name();
}

void frmDM::setCaption()
{
    setWindowTitle(fileName().isEmpty() ? Caption : Caption + QStringLiteral(" - ") + fileName());
}

void frmDM::Form_Load(const QString &path)
{
    m_loading = true;
    chk15434->setChecked(
        modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("Validate15434"), QStringLiteral("0"))
        == QLatin1String("1"));
    m_loading = false;
    openFile(path);
}

void frmDM::reset()
{
    m_loading = true;
    txtSpacing->setText(QStringLiteral(".01"));
    txtDelay->setText(QStringLiteral("1"));
    cmbDensity->clear();
    cmbDensity->addItems(DataMatrixFile::sizeList());
    cmbDensity->resize(std::max(cmbDensity->width(), Placement::neededWidth(cmbDensity)), cmbDensity->height());
    cmbDensity->setCurrentIndex(0);
    chkReverse->setChecked(false);
    setInputText(QString());
    m_loading = false;
}

bool frmDM::openFile(const QString &path)
{
    if (!mayDiscard())
        return false;
    reset();
    LoadDmFile(path);
    // A new, empty symbol has nothing to encode, and the generator says so; the window opens
    // on an empty picture without that message.
    UpdateDM(m_input.isEmpty());
    return true;
}

void frmDM::edited()
{
    if (!m_loading)
        m_document.setContents(contents());
}

bool frmDM::mayDiscard()
{
    return m_document.mayDiscard([this] { return saveHere(); });
}

void frmDM::setInputText(const QString &text)
{
    m_settingInput = true;
    m_input = text;
    txtInput->setPlainText(toBoxText(text));
    m_settingInput = false;
    inputEdited();
}

void frmDM::inputEdited()
{
    // The box's own text replaces the kept one only when the operator typed; a text put in
    // keeps its line ends byte for byte.
    // Recolouring reports itself as a change of the text; the text has not changed.
    if (m_colouring)
        return;
    // Only a text that differs from the kept one was typed: the highlighter's own passes come
    // here too, later, from the event loop.
    if (!m_settingInput) {
        const QString box = txtInput->toPlainText();
        if (box == toBoxText(m_input))
            return;
        m_input = fromBoxText(box);
        edited();
    }
    expand();
    showData();
    CheckIso15434();
}

void frmDM::expand()
{
    // A refused escape is only marked while the operator types; Update, OK and Download refuse it.
    const modMain::EscapeExpansion expanded = modMain::ExpandEscapesChecked(modMain::ExpandVariableText(m_input));
    m_data = expanded.text;
    m_refusedEscape = int(expanded.refusedAt);
}

void frmDM::showData()
{
    QString box;
    m_dataIndex.clear();
    for (int i = 0; i < m_data.size(); ++i) {
        const ushort c = m_data.at(i).unicode();
        if (c == '\n' && i > 0 && m_data.at(i - 1) == QLatin1Char('\r'))
            continue;
        // Control codes by their names ("<RS>", "<GS>", "<EOT>"): the fonts of a desktop seldom
        // hold the control pictures, which would show as empty boxes.
        const QString shown = c == '\r' || c == '\n' ? QStringLiteral("\n") : controlMark(c);
        box += shown.isEmpty() ? QString(m_data.at(i)) : shown;
        for (qsizetype k = 0; k < std::max<qsizetype>(1, shown.size()); ++k)
            m_dataIndex << i;
    }
    // The refused escape stands in the data as typed: its four characters are marked.
    const qsizetype markStart = m_refusedEscape < 0 ? -1 : m_dataIndex.indexOf(m_refusedEscape);
    const qsizetype markEnd = m_refusedEscape < 0 ? -1 : m_dataIndex.lastIndexOf(m_refusedEscape + 3);
    m_dataColours->setMark(int(markStart), markStart < 0 || markEnd < 0 ? 0 : int(markEnd - markStart + 1));
    txtDM->setToolTip(m_refusedEscape < 0 ? QString() : modMain::EscapeRefusedText());
    txtDM->setPlainText(box);
}

bool frmDM::dataMarkedAt(int position) const
{
    return m_dataColours->markedAt(position);
}

void frmDM::CheckIso15434()
{
    m_colouring = true;
    // Painting waits until each box has all its colours.
    txtInput->setUpdatesEnabled(false);
    m_inputColours->refresh();
    txtInput->setUpdatesEnabled(true);
    txtDM->setUpdatesEnabled(false);
    m_dataColours->refresh();
    txtDM->setUpdatesEnabled(true);
    m_colouring = false;

    txtValidate->setUpdatesEnabled(false);
    txtValidate->clear();
    if (chk15434->isChecked()) {
        QTextCursor cursor(txtValidate->document());
        QList<Iso15434::Line> lines = Iso15434::report(m_data);
        if (m_refusedEscape >= 0)
            lines.prepend({ Iso15434::Col1(m_data.mid(m_refusedEscape, 4)) + Iso15434::Col2(QStringLiteral("Escape"))
                    + QStringLiteral("not supported"),
                Iso15434::Red });
        for (const Iso15434::Line &line : std::as_const(lines)) {
            cursor.movePosition(QTextCursor::End);
            QTextCharFormat format;
            format.setForeground(QColor::fromRgb(line.rgb));
            cursor.insertText(line.text + QLatin1Char('\n'), format);
        }
    }
    txtValidate->setUpdatesEnabled(true);
}

void frmDM::setBusy(bool busy)
{
    for (QWidget *w : std::initializer_list<QWidget *> { cmdUpdate, cmdOk, cmdDownload, cmdUpload })
        w->setEnabled(!busy);
}

bool frmDM::UpdateDM(bool quietWhenEmpty)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore
    {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    Prompts &prompts = m_shell.prompts();
    if (txtSpacing->text().isEmpty())
        txtSpacing->setText(QStringLiteral(".01"));
    if (txtDelay->text().isEmpty())
        txtDelay->setText(QStringLiteral("1"));
    expand();
    showData();
    CheckIso15434();

    // The symbol, the file and the controller get one byte a character: a character the 8-bit
    // set cannot hold stops here, before the generator, a save or a download, and so does an
    // escape of a code the controller cannot take (it would go into the symbol as its text).
    Status held = Text8::check(m_input, QStringLiteral("Input Data"));
    if (held && m_refusedEscape >= 0)
        held = Status::failure(modMain::EscapeRefusedText());
    const Result<QByteArray> data
        = held ? Text8::encode(m_data, QStringLiteral("Data to Encode")) : Result<QByteArray>(QByteArray());
    if (held && !data)
        held = Status::of(data);
    if (!held) {
        m_rows.clear();
        picDraw->clear();
        prompts.show(QStringLiteral("Edit Data Matrix:") + held.error());
        return false;
    }
    const QString size = cmbDensity->currentIndex() <= 0 ? QString() : cmbDensity->currentText();
    setBusy(true);
    const Result<SymbolExchange::Outcome> outcome = SymbolExchange::Generate(*data, size, m_run);
    setBusy(false);
    if (!outcome) {
        prompts.show(QStringLiteral("Edit Data Matrix:") + outcome.error());
        return false;
    }
    if (outcome->exitCode == modMain::RunFailed) {
        m_rows.clear();
        picDraw->clear();
        prompts.show(outsideProgramPath(QStringLiteral("Gemlar")) + QStringLiteral(" not found"));
        return false;
    }
    if (!outcome->readError.isEmpty()) {
        prompts.show(QStringLiteral("Edit Data Matrix:") + outcome->readError);
        return false;
    }
    if (outcome->exitCode != 0) {
        m_rows.clear();
        picDraw->clear();
        if (!(quietWhenEmpty && m_data.isEmpty()))
            prompts.show(
                QStringLiteral("Error Generating Data Matrix:\r\n") + SymbolExchange::ReadFailureMessage(outcome->out));
        return false;
    }
    m_rows = outcome->rows;
    // About 50 twips a module, each module the same whole number of pixels.
    const QSize twips = SymbolDrawing::pictureTwips(m_rows);
    const QSize grid = SymbolDrawing::moduleCount(m_rows);
    picDraw->setPictureSize(SymbolDrawing::picturePixels(
        grid, SymbolDrawing::modulePixels(grid, QSize(px(twips.width()), px(twips.height())))));
    ImageCanvas canvas(picDraw->image());
    SymbolDrawing::draw(canvas, m_rows, chkReverse->isChecked(), picDraw->image().size());
    picDraw->update();
    applyResizeRule();
    return true;
}

void frmDM::applyResizeRule()
{
    int target = picDraw->geometry().top() + picDraw->height() + px(700);
    if (Frame1->isVisibleTo(this)) {
        const int frame = Frame1->geometry().top() + Frame1->height() + px(700);
        target = std::max(target, frame);
    }
    if (height() != target)
        resize(width(), target);
}

DataMatrixFile::Contents frmDM::contents() const
{
    DataMatrixFile::Contents c;
    c.size = cmbDensity->currentText();
    c.reverse = chkReverse->isChecked();
    c.spacing = txtSpacing->text();
    c.delay = txtDelay->text();
    c.text = m_input;
    return c;
}

void frmDM::LoadDmFile(const QString &path)
{
    m_document.open(path);
    showContent();
    setCaption();
}

void frmDM::showContent()
{
    m_loading = true;
    struct Clear
    {
        bool &flag;
        ~Clear() { flag = false; }
    } clear { m_loading };
    const DataMatrixFile::Contents &c = m_document.contents();
    // A size the list does not hold keeps the selection.
    const int entry = cmbDensity->findText(c.size, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0)
        cmbDensity->setCurrentIndex(entry);
    chkReverse->setChecked(c.reverse);
    txtSpacing->setText(c.spacing);
    txtDelay->setText(c.delay);
    setInputText(c.text);
}

void frmDM::copyImage()
{
    // A clipboard that refuses says nothing, as the command never did.
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(picDraw->image());
}

bool frmDM::saveHere()
{
    // An empty symbol is a file like any other: it is saved without a generator error.
    const bool generated = UpdateDM(true);
    if (!generated && !m_data.isEmpty())
        return false;
    m_document.setContents(contents());
    const bool saved = m_document.saveFile().ok();
    // A new name, or none after a write that failed.
    setCaption();
    return saved;
}

void frmDM::save()
{
    if (saveHere())
        close();
}

void frmDM::download()
{
    const auto running = m_guard.run();
    if (!saveHere())
        return;
    const QString path = m_document.path();
    if (m_shell.link().DownloadFile(QStringLiteral("ZX9100DFILE ") + modMain::FileNamePart(path), path))
        m_shell.prompts().show(QStringLiteral("Download Complete"));
}

void frmDM::upload()
{
    const auto running = m_guard.run();
    // The fetched symbol takes the shown one's place.
    if (!mayDiscard())
        return;
    ControllerLink &link = m_shell.link();
    TransferScreens &screens = m_shell.transferScreens();
    Temp::ensure();
    if (!link.UploadFile(QStringLiteral("ZX9100FILES *.DM"), ControllerLink::ControllerFileList()))
        return;
    const QStringList picked = screens.pickControllerFiles({});
    if (picked.isEmpty())
        return;
    ControllerTransfers transfers(link, screens);
    int failed = 0;
    bool lastFetched = false;
    for (const QString &name : picked) {
        // Only plain names become local files; the transfers refuse the others with a message.
        lastFetched = transfers.fetchIntoInstallFolder({ name }).isEmpty();
        if (!lastFetched)
            ++failed;
    }
    screens.closeWait();
    if (!lastFetched) {
        // The file to open did not arrive: the window keeps what it shows.
        m_shell.prompts().show(TransferNames::incompleteText(QStringLiteral("Upload"), failed, int(picked.size())));
        return;
    }
    LoadDmFile(InstallFolder::filePath(picked.last()));
    UpdateDM();
    m_shell.prompts().show(failed == 0
            ? QStringLiteral("Upload Complete")
            : TransferNames::incompleteText(QStringLiteral("Upload"), failed, int(picked.size())));
}

void frmDM::closeEvent(QCloseEvent *event)
{
    if (!mayDiscard()) {
        event->ignore();
        return;
    }
    modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("Validate15434"),
        chk15434->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    m_shell.refreshViews();
    event->accept();
}
