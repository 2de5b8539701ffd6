// Every number box of every process editor, taken from the field tables the windows are built
// from: typed over with text that is no number, Save refuses it in the one form (the box's
// caption, with its frame where another box of the window has the same caption; its range; the
// text typed), and the file keeps its bytes. One row per editor empties its first number box:
// the file holds a number there, so an empty box is refused in the same form.
#include "core/ui/namedfilewindow.h"
#include "process/fillfile.h"
#include "process/fixturefile.h"
#include "process/palletfile.h"
#include "process/panelfile.h"
#include "process/targetfile.h"
#include "process/ui/frmfill.h"
#include "process/ui/frmfixture.h"
#include "process/ui/frmpallet.h"
#include "process/ui/frmpanel.h"
#include "process/ui/frmtarget.h"
#include "support/linkshell.h"
#include "support/simulatedcontroller.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Editor
{
    const char *ext;
    const FieldTable &(*table)();
    std::function<std::unique_ptr<NamedFileWindow>(Shell &)> make;
    // A file of the kind in which field index is in use and its box on show.
    std::function<QByteArray(const Field &field)> fileFor;
};

QByteArray fixtureShowing(const Field &field)
{
    FixtureRecord r;
    r.FixtureType = field.frame == QLatin1String("Rotary") ? FixtureRecord::Rotary
        : field.frame == QLatin1String("Index")            ? FixtureRecord::Index
                                                           : FixtureRecord::Clone;
    return WriteFixture(r).valueOr({});
}

QByteArray palletShowing(const Field &field)
{
    return field.whenValue == QLatin1String("True")
        ? QByteArray("True\r\n\r\n\r\n\r\n\r\n0\r\n1,1\r\n2,2\r\n")
        : QByteArray("False\r\nB\r\nA\r\n\r\n\r\n3\r\n1.5\r\n4\r\n2\r\n0.25\r\n0\r\n5\r\n1,1;2,2\r\n2\r\n3\r\n");
}

const std::vector<Editor> &editors()
{
    static const std::vector<Editor> all {
        { "FIL", &FillFile::table, [](Shell &s) { return std::make_unique<frmFill>(s); },
            [](const Field &) { return FillFile::kind().write(FillFile::kind().defaults()).valueOr({}); } },
        { "TGT", &TargetFile::table, [](Shell &s) { return std::make_unique<frmTarget>(s); },
            [](const Field &) { return TargetFile::kind().write(TargetFile::newTarget()).valueOr({}); } },
        { "PAL", &PalletFile::table, [](Shell &s) { return std::make_unique<frmPallet>(s); }, palletShowing },
        { "FIX", &FixtureFile::table, [](Shell &s) { return std::make_unique<frmFixture>(s); }, fixtureShowing },
        { "PAN", &PanelFile::boxes, [](Shell &s) { return std::make_unique<frmPanel>(s); },
            [](const Field &) { return WritePanel(PanelRecord {}); } },
    };
    return all;
}

struct Row
{
    const Editor *editor;
    int field;
    QString typed;
};

std::ostream &operator<<(std::ostream &out, const Row &r)
{
    return out << r.editor->ext << " " << r.editor->table().at(r.field).control.toStdString() << "=\""
               << r.typed.toStdString() << "\"";
}

bool isNumberBox(const Field &f)
{
    // Text boxes are the controls named "txt..."; the fixture's type is a row of option buttons.
    return (f.kind == FieldKind::Integer || f.kind == FieldKind::Number) && f.control.startsWith(QLatin1String("txt"));
}

// Every number box of every editor typed over with text, and each editor's first box emptied.
std::vector<Row> rows()
{
    std::vector<Row> out;
    for (const Editor &e : editors()) {
        int first = -1;
        for (int i = 0; i < e.table().size(); ++i) {
            if (!isNumberBox(e.table().at(i)))
                continue;
            out.push_back({ &e, i, QStringLiteral("abc") });
            if (first < 0)
                first = i;
        }
        out.push_back({ &e, first, QString() });
    }
    return out;
}

// The refusal as the operator must read it, from the declaration alone: the caption is the
// box's label, after its frame's name where another box has the same label; whole numbers of
// these files are 16 bits; numbers take any value a float holds.
QString expectedRefusal(const FieldTable &table, int index, const QString &typed)
{
    const Field &field = table.at(index);
    QString caption = field.label;
    for (int i = 0; i < table.size(); ++i) {
        if (i != index && table.at(i).label == field.label)
            caption = field.frame + QLatin1Char(' ') + field.label;
    }
    const QString kind = field.kind == FieldKind::Integer ? QStringLiteral("a whole number from -32768 to 32767")
                                                          : QStringLiteral("a number");
    const QString said
        = typed.isEmpty() ? QStringLiteral("the box is empty") : QStringLiteral("\"%1\" is not").arg(typed);
    return QStringLiteral("%1 must be %2; %3.").arg(caption, kind, said);
}

class NumberRefusals : public SimulatedController, public ::testing::WithParamInterface<Row>
{
protected:
    LinkShell shell { link, prompts, clock };
};

} // namespace

TEST_P(NumberRefusals, SaveRefusesInTheOneForm)
{
    const Row &row = GetParam();
    const FieldTable &table = row.editor->table();
    const Field &field = table.at(row.field);
    const QString name = QStringLiteral("A.") + QLatin1String(row.editor->ext);
    const QByteArray file = row.editor->fileFor(field);
    ASSERT_FALSE(file.isEmpty());
    home.write(name, file);
    std::unique_ptr<NamedFileWindow> window = row.editor->make(shell);
    window->resize(800, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->openOn(name);
    prompts.clear();

    auto *box = window->findChild<QLineEdit *>(field.control);
    ASSERT_NE(nullptr, box);
    ASSERT_TRUE(box->isVisible());
    box->setFocus();
    ASSERT_EQ(box, QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), row.typed);
    ASSERT_EQ(row.typed, box->text());

    window->cmdSave->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(1, prompts.messages().size()) << prompts.messages().join('|').toStdString();
    EXPECT_TRUE(prompts.lastMessage().endsWith(expectedRefusal(table, row.field, row.typed)))
        << prompts.lastMessage().toStdString()
        << "\nexpected: " << expectedRefusal(table, row.field, row.typed).toStdString();
    EXPECT_EQ(file, home.read(name)) << "nothing written";
    EXPECT_TRUE(window->document().changed()) << "the edit stays to be mended";
}

INSTANTIATE_TEST_SUITE_P(
    ProcessEditors, NumberRefusals, ::testing::ValuesIn(rows()), [](const ::testing::TestParamInfo<Row> &info) {
        std::string name = std::string(info.param.editor->ext) + "_"
            + info.param.editor->table().at(info.param.field).control.toStdString();
        return name + (info.param.typed.isEmpty() ? "_empty" : "_text");
    });
