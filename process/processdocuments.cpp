#include "process/processdocuments.h"

#include "core/namedfileeditor.h"
#include "process/fieldtext.h"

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

std::unique_ptr<PumpDocument> pumps(Prompts &prompts)
{
    return std::make_unique<PumpDocument>(
        prompts, ConfigKinds::pumps().documentKind(), PumpList {},
        [](const QByteArray &bytes, const PumpList &) { return PumpTable::read(bytes); },
        [](const PumpList &pumps) { return PumpTable::write(pumps); });
}

std::unique_ptr<CapDocument> caps(Prompts &prompts)
{
    return std::make_unique<CapDocument>(
        prompts, ConfigKinds::caps().documentKind(), CapList {},
        [](const QByteArray &bytes, const CapList &) {
            return Loaded<CapList> { CapTable::readCaps(bytes), {} };
        },
        [](const CapList &caps) { return CapTable::writeCaps(caps); });
}

std::unique_ptr<ScaleDocument> scales(Prompts &prompts)
{
    return std::make_unique<ScaleDocument>(
        prompts, ConfigKinds::scales().documentKind(), ScaleList {},
        [](const QByteArray &bytes, const ScaleList &) {
            return Loaded<ScaleList> { CapTable::readScales(bytes), {} };
        },
        [](const ScaleList &scales) { return CapTable::writeScales(scales); });
}

std::unique_ptr<FieldsDocument> fields(Prompts &prompts, DocumentKind kind, const FieldTable &table, QStringList fresh)
{
    return std::make_unique<Checked<FieldsDocument>>(
        prompts, std::move(kind), std::move(fresh),
        [&table](const QByteArray &bytes, const QStringList &) { return FieldText::read(table, bytes); },
        [&table](const QStringList &typed) { return FieldText::write(table, typed); });
}

std::unique_ptr<FieldsDocument> fill(Prompts &prompts)
{
    return fields(prompts, ConfigKinds::fill().documentKind(), FillFile::table(), FillFile::table().defaults());
}

std::unique_ptr<FieldsDocument> target(Prompts &prompts)
{
    return fields(prompts, ConfigKinds::target().documentKind(), TargetFile::table(),
        TargetFile::toFields(TargetRecord::newTarget()));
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
