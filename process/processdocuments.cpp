/*
 * Builds the editors' documents, each joining the prompts and a kind's declaration to its content
 * format. The table kinds hand over a column table, while the others pass fresh content and
 * lambdas around their read and write functions. fill() and target() both go through fields() and
 * differ only in the kind and the fresh texts.
 */
#include "process/processdocuments.h"

#include "core/namedfileeditor.h"

namespace ProcessDocuments {

std::unique_ptr<PressureDocument> pressure(Prompts &prompts)
{
    return std::make_unique<Checked<PressureDocument>>(
        prompts, ConfigKinds::pressure().documentKind(), PressureProfile::newProfile(),
        [](const QByteArray &bytes, const PressureProfile &previous) {
            // previous is passed on because a short file keeps its points. The status stays at its
            // default, since read() reports no error.
            return Loaded<PressureProfile> { PressureFile::read(bytes, previous), {} };
        },
        [](const PressureProfile &profile) { return PressureFile::write(profile); });
}

std::unique_ptr<TableDocument> pumps(Prompts &prompts)
{
    return std::make_unique<TableDocument>(prompts, ConfigKinds::pumps().documentKind(), PumpTable::table());
}

std::unique_ptr<TableDocument> caps(Prompts &prompts)
{
    return std::make_unique<TableDocument>(prompts, ConfigKinds::caps().documentKind(), CapTable::capTable());
}

std::unique_ptr<TableDocument> scales(Prompts &prompts)
{
    return std::make_unique<TableDocument>(prompts, ConfigKinds::scales().documentKind(), CapTable::scaleTable());
}

std::unique_ptr<FieldsDocument> fields(Prompts &prompts, const KindSpec &kind, QStringList fresh)
{
    // The lambdas hold kind by reference, so it must outlive the document, as the function-local
    // static behind TargetFile::kind() does. kind.named must be set, as it is dereferenced here.
    return std::make_unique<Checked<FieldsDocument>>(
        prompts, kind.named->documentKind(), std::move(fresh),
        [&kind](const QByteArray &bytes, const QStringList &) { return kind.read(bytes); },
        [&kind](const QStringList &typed) { return kind.write(typed); });
}

std::unique_ptr<FieldsDocument> fill(Prompts &prompts)
{
    return fields(prompts, FillFile::kind(), FillFile::kind().defaults());
}

std::unique_ptr<FieldsDocument> target(Prompts &prompts)
{
    return fields(prompts, TargetFile::kind(), TargetFile::newTarget());
}

} // namespace ProcessDocuments

namespace ProcessDocuments {

std::unique_ptr<PanelDocument> panel(Prompts &prompts)
{
    return std::make_unique<Checked<PanelDocument>>(
        prompts, ConfigKinds::panel().documentKind(), PanelRecord {},
        [](const QByteArray &bytes, const PanelRecord &) {
            // A panel comes from its bytes alone, with nothing carried over from the record shown
            // before.
            const PanelLoad read = ReadPanel(bytes);
            return Loaded<PanelRecord> { read.record, read.status };
        },
        [](const PanelRecord &panel) { return Result<QByteArray>(WritePanel(panel)); });
}

} // namespace ProcessDocuments
