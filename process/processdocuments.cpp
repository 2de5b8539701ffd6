#include "process/processdocuments.h"

#include "core/namedfileeditor.h"

namespace ProcessDocuments {

std::unique_ptr<PressureDocument> pressure(Prompts &prompts)
{
    return std::make_unique<Checked<PressureDocument>>(
        prompts, ConfigKinds::pressure().documentKind(), PressureProfile::newProfile(),
        [](const QByteArray &bytes, const PressureProfile &previous) {
            return Loaded<PressureProfile> { PressureFile::read(bytes, previous), {} };
        },
        [](const PressureProfile &profile) { return PressureFile::write(profile); });
}

std::unique_ptr<EntryDocument> pumps(Prompts &prompts)
{
    return std::make_unique<EntryDocument>(
        prompts, ConfigKinds::pumps().documentKind(), EntryRows {},
        [](const QByteArray &bytes, const EntryRows &) {
            const Loaded<PumpList> read = PumpTable::read(bytes);
            return Loaded<EntryRows> { EntryRowsOf::pumps(read.value), read.status };
        },
        [](const EntryRows &rows) -> Result<QByteArray> {
            const Result<PumpList> pumps = EntryRowsOf::toPumps(rows);
            if (!pumps)
                return Result<QByteArray>::failure(pumps.error(), pumps.kind());
            return PumpTable::write(*pumps);
        });
}

std::unique_ptr<EntryDocument> caps(Prompts &prompts)
{
    return std::make_unique<EntryDocument>(
        prompts, ConfigKinds::caps().documentKind(), EntryRows {},
        [](const QByteArray &bytes, const EntryRows &) {
            return Loaded<EntryRows> { EntryRowsOf::caps(CapTable::readCaps(bytes)), {} };
        },
        [](const EntryRows &rows) { return CapTable::writeCaps(EntryRowsOf::toCaps(rows)); });
}

std::unique_ptr<EntryDocument> scales(Prompts &prompts)
{
    return std::make_unique<EntryDocument>(
        prompts, ConfigKinds::scales().documentKind(), EntryRows {},
        [](const QByteArray &bytes, const EntryRows &) {
            return Loaded<EntryRows> { EntryRowsOf::scales(CapTable::readScales(bytes)), {} };
        },
        [](const EntryRows &rows) { return CapTable::writeScales(EntryRowsOf::toScales(rows)); });
}

std::unique_ptr<FieldsDocument> fields(Prompts &prompts, const KindSpec &kind, QStringList fresh)
{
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
            const PanelLoad read = ReadPanel(bytes);
            return Loaded<PanelRecord> { read.record, read.status };
        },
        [](const PanelRecord &panel) { return Result<QByteArray>(WritePanel(panel)); });
}

} // namespace ProcessDocuments
