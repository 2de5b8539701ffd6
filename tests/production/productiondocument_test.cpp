// The production editor's document: what opening gives, that every edit is reported by the
// document itself, and that saving writes the production file's bytes or nothing.

#include "production/productiondocument.h"
#include "support/scriptedprompts.h"
#include "support/temphome.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QByteArray TwoProducts = "\"A\",\"S\",\"A.JOB\",\"A.FIX\",\"L\",\"1\",\"2\",\"3\"\r\n"
                               "\"B\",\"\",\"B.TJB\",\"\",\"\",\"\",\"\",\"\"\r\n";

class ProductionDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home.write("TWO.prd", TwoProducts);
        document.subscribe([this] { ++told; });
    }

    TempHome home;
    ScriptedPrompts prompts;
    ProductionDocument document { prompts };
    int told = 0;
};

} // namespace

TEST_F(ProductionDocumentTest, OpeningGivesTheFilesProductsAndAMissingFileNone)
{
    ASSERT_TRUE(document.open(home.file("TWO.prd")).ok());
    ASSERT_EQ(2, document.products().size());
    EXPECT_EQ("A.FIX", document.products().at(0).fixture);
    EXPECT_EQ("B.TJB", document.products().at(1).job);
    EXPECT_EQ(home.file("TWO.prd"), document.name());
    EXPECT_FALSE(document.changed()) << "a read is no edit";
    EXPECT_GE(told, 1) << "the views hear of the new products";

    EXPECT_TRUE(document.open(home.file("NONE.prd")).ok()) << "a missing file is no failure";
    EXPECT_TRUE(document.products().isEmpty());
    EXPECT_EQ(home.file("NONE.prd"), document.name()) << "and its name is kept, for the caption";
    EXPECT_FALSE(document.changed());

    EXPECT_TRUE(document.open(QString()).ok());
    EXPECT_TRUE(document.isNew());
    EXPECT_TRUE(prompts.messages().isEmpty()) << "the window shows failures; the document shows nothing";

    QDir(home.path()).mkdir("DIR.prd");
    EXPECT_FALSE(document.open(home.file("DIR.prd")).ok());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// Each edit marks the document changed and tells its views once; the same text again is no
// edit. The controller's products replace the rows without leaving an edit to save.
TEST_F(ProductionDocumentTest, EveryEditIsReportedByTheDocumentItself)
{
    struct EditRow
    {
        const char *what;
        std::function<void(ProductionDocument &)> edit;
        int products;
    };
    const EditRow edits[] = {
        { "a field typed", [](ProductionDocument &d) { d.setCell(1, 4, "LINK"); }, 2 },
        { "a product added", [](ProductionDocument &d) { d.appendProduct(); }, 3 },
        { "a product deleted", [](ProductionDocument &d) { d.removeRow(0); }, 1 },
        { "every product deleted", [](ProductionDocument &d) { d.removeAll(); }, 0 },
    };
    for (const EditRow &e : edits) {
        SCOPED_TRACE(e.what);
        ASSERT_TRUE(document.open(home.file("TWO.prd")).ok());
        told = 0;
        e.edit(document);
        EXPECT_TRUE(document.changed());
        EXPECT_EQ(1, told);
        EXPECT_EQ(e.products, document.products().size());
    }

    ASSERT_TRUE(document.open(home.file("TWO.prd")).ok());
    told = 0;
    document.setCell(0, 0, "A");
    EXPECT_FALSE(document.changed()) << "the same text again";
    EXPECT_EQ(0, told);

    document.setCell(0, 0, "EDITED");
    ProductRecord fetched;
    fetched.name = "FROM THE CONTROLLER";
    document.takeFetched({ fetched });
    EXPECT_EQ(QList<ProductRecord> { fetched }, document.products());
    EXPECT_FALSE(document.changed());
}

// A save writes what the production file's writer makes of the rows; one it refuses writes
// nothing and keeps the edit to save.
TEST_F(ProductionDocumentTest, SavingWritesTheProductionFilesBytesOrNothing)
{
    ASSERT_TRUE(document.open(home.file("TWO.prd")).ok());
    document.appendProduct(); // an empty product is no line
    document.setCell(1, 7, "9");
    ASSERT_TRUE(document.saveUnder(home.file("OUT.prd")).ok());
    EXPECT_EQ(QByteArray("\"A\",\"S\",\"A.JOB\",\"A.FIX\",\"L\",\"1\",\"2\",\"3\"\r\n"
                         "\"B\",\"\",\"B.TJB\",\"\",\"\",\"\",\"\",\"9\"\r\n"),
        home.read("OUT.prd"));
    EXPECT_FALSE(document.changed());
    EXPECT_EQ(home.file("OUT.prd"), document.name());

    document.setCell(0, 1, "say \"hi\"");
    const Status refused = document.saveUnder(home.file("OUT.prd"));
    EXPECT_EQ(ErrorKind::Refused, refused.kind());
    EXPECT_TRUE(refused.error().contains("double quote")) << refused.error().toStdString();
    EXPECT_TRUE(document.changed());
    EXPECT_TRUE(home.read("OUT.prd").startsWith("\"A\",\"S\","));
}
