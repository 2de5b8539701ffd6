#pragma once

#include "production/productionfile.h"

#include <QList>
#include <QString>

#include <optional>

class ControllerLink;
class Prompts;
class TransferScreens;

// The production editor's exchanges with the controller, where the production file is always
// DEFAULT.PRD: the file alone, the file with every job and fixture it names, and the file
// fetched back. The production file travels through the scratch file Temp/temp.prd. Transfer
// failures are reported by the link; each command shows only its own success and errors.
class ProductionTransfers
{
public:
    ProductionTransfers(ControllerLink &link, TransferScreens &screens, Prompts &prompts);

    // The jobs and fixtures that Download ALL sends after the production file at path, in
    // order: per product its job, then its fixture, each name once (compared exactly). Refused
    // when one of them is not a plain file name.
    static Result<QStringList> filesNamedBy(Prompts &prompts, const QString &path);

    // Temp/temp.prd in the installation folder.
    static QString scratchPath();

    // Download to Machine: the products sent as DEFAULT.PRD; "Download Complete" on success.
    // A production file that cannot be written sends nothing.
    bool download(const QList<ProductRecord> &products);
    // Download ALL to Machine: DEFAULT.PRD, then for every product in file order its job and
    // its fixture, each name once (names compared exactly), read from the installation folder.
    // Stops at the first failure. A name that is not a plain file name, or a file that is
    // missing or cannot be read, is refused with a message naming them before anything is sent. "Download Complete"
    // after the last file.
    bool downloadAll(const QList<ProductRecord> &products);
    // Upload from Machine: the controller's DEFAULT.PRD; its products, or nullopt when the
    // transfer failed (the link said why). "Upload Complete" on success.
    std::optional<QList<ProductRecord>> upload();

private:
    // Writes the scratch file; false, after saying why, when it could not be written.
    bool saveScratch(const QList<ProductRecord> &products);
    bool sendProductionFile();

    ControllerLink &m_link;
    TransferScreens &m_screens;
    Prompts &m_prompts;
};
