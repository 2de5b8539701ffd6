/*
 * Moves production files between the editor and the controller, with one scratch file as the
 * stopover in both directions. Sending writes the products there first and then hands that file to
 * the link; fetching lets the link fill it and then parses it. downloadAll() also collects the
 * jobs and fixtures the products name and checks them all before the first transfer. Since every
 * command reuses the same scratch file, its content is only good for the command that just wrote
 * it.
 */
#include "production/productiontransfers.h"

#include "core/installfolder.h"
#include "core/modcomm.h"
#include "core/prompts.h"
#include "core/tempfolder.h"
#include "core/transfers.h"

#include <QDir>
#include <QFileInfo>

ProductionTransfers::ProductionTransfers(ControllerLink &link, TransferScreens &screens, Prompts &prompts)
    : m_link(link)
    , m_screens(screens)
    , m_prompts(prompts)
{ }

QString ProductionTransfers::scratchPath()
{
    return QDir(InstallFolder::tempPath()).filePath(QStringLiteral("temp.prd"));
}

bool ProductionTransfers::saveScratch(const QList<ProductRecord> &products)
{
    Temp::ensure();
    const Status saved = ProductionFile::save(scratchPath(), products);
    if (!saved) {
        // Sending whatever an older scratch file holds would put the wrong products on the
        // machine.
        m_prompts.show(saved.error());
        return false;
    }
    return true;
}

bool ProductionTransfers::sendProductionFile()
{
    return m_link.DownloadFile(
        QStringLiteral("ZX9100DFILE ") + QLatin1String(ProductionFile::ControllerName), scratchPath());
}

Result<QStringList> ProductionTransfers::filesNamedBy(Prompts &prompts, const QString &path)
{
    QStringList files;
    for (const QString &name : modProduction::ListProducts(prompts, path)) {
        const ProductLookup product = modProduction::FindProduct(prompts, path, name);
        for (const QString &file : { product.job, product.fixture }) {
            // Two products sharing A.JOB and F1 give the list A.JOB, F1 once; a.job would be
            // listed besides A.JOB, as the comparison is exact.
            if (file.isEmpty() || files.contains(file))
                continue;
            // The name becomes a path here and on the controller: one that leaves the
            // installation folder would send (and there replace) a file it was never meant to.
            if (!InstallFolder::isPlainName(file)) {
                return Result<QStringList>::failure(
                    QStringLiteral("Product \"%1\" names \"%2\", which is not a plain file name; nothing is "
                                   "sent.")
                        .arg(name, file),
                    ErrorKind::Refused);
            }
            files << file;
        }
    }
    return files;
}

bool ProductionTransfers::download(const QList<ProductRecord> &products)
{
    // The order matters: sendProductionFile() takes whatever the scratch file holds, so it must
    // not run unless the save succeeded.
    if (!saveScratch(products) || !sendProductionFile())
        return false;
    m_prompts.show(QStringLiteral("Download Complete"));
    return true;
}

bool ProductionTransfers::downloadAll(const QList<ProductRecord> &products)
{
    if (!saveScratch(products))
        return false;
    // The names are read back from the scratch file, so the list matches the production file that
    // is about to be sent.
    const Result<QStringList> files = filesNamedBy(m_prompts, scratchPath());
    if (!files) {
        m_prompts.show(files.error());
        return false;
    }
    // Every file is checked before the first is sent: a line half downloaded would run the new
    // production file with the old jobs.
    QStringList missing;
    for (const QString &file : *files) {
        const QFileInfo local(InstallFolder::filePath(file));
        if (!local.isFile() || !local.isReadable())
            missing << file;
    }
    if (!missing.isEmpty()) {
        m_prompts.show(QStringLiteral("Nothing was sent. These files are missing or cannot be read:\r\n")
            + missing.join(QStringLiteral("\r\n")));
        return false;
    }
    m_screens.showWait(QStringLiteral("Downloading Production File "));
    if (!sendProductionFile())
        return false;
    // Without products no job or fixture has to follow, so the command ends here as a success,
    // without the closing message.
    if (modProduction::ListProducts(m_prompts, scratchPath()).isEmpty()) {
        m_screens.closeWait();
        return true;
    }
    // A failure in this loop leaves the production file and the files before the failed one
    // already sent.
    for (const QString &file : *files) {
        m_screens.showWait(QStringLiteral("Downloading ") + file);
        if (!m_link.DownloadFile(QStringLiteral("ZX9100DFILE ") + file, InstallFolder::filePath(file)))
            return false;
    }
    m_screens.closeWait();
    m_prompts.show(QStringLiteral("Download Complete"));
    return true;
}

std::optional<QList<ProductRecord>> ProductionTransfers::upload()
{
    Temp::ensure();
    m_screens.showWait(QStringLiteral("Uploading Products"));
    // The transfer's own result has to be tested before loading: load() takes a missing file for
    // an empty one without an error, which would turn a failed upload into an empty product list.
    if (!m_link.UploadFile(
            QStringLiteral("ZX9100FILE ") + QLatin1String(ProductionFile::ControllerName), scratchPath())) {
        m_screens.closeWait();
        return std::nullopt;
    }
    const Result<QList<ProductRecord>> products = ProductionFile::load(scratchPath());
    m_screens.closeWait();
    if (!products) {
        m_prompts.show(products.error());
        return std::nullopt;
    }
    m_prompts.show(QStringLiteral("Upload Complete"));
    return *products;
}
