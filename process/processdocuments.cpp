#include "process/processdocuments.h"

namespace ProcessDocuments {

std::unique_ptr<PressureDocument> pressure(Prompts &prompts)
{
    return std::make_unique<PressureDocument>(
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

std::unique_ptr<FieldsDocument> fill(Prompts &prompts)
{
    return std::make_unique<FieldsDocument>(
        prompts, ConfigKinds::fill().documentKind(), FillFile::toFields(FillRecord {}),
        [](const QByteArray &bytes, const QStringList &) {
            const Loaded<FillRecord> read = FillFile::read(bytes);
            return Loaded<QStringList> { FillFile::toFields(read.value), read.status };
        },
        [](const QStringList &fields) {
            const Result<FillRecord> fill = FillFile::fromFields(fields);
            return fill ? FillFile::write(*fill) : Result<QByteArray>::failure(fill.error(), fill.kind());
        });
}

std::unique_ptr<FieldsDocument> target(Prompts &prompts)
{
    return std::make_unique<FieldsDocument>(
        prompts, ConfigKinds::target().documentKind(), TargetFile::toFields(TargetRecord::newTarget()),
        [](const QByteArray &bytes, const QStringList &) {
            const Loaded<TargetRecord> read = TargetFile::read(bytes);
            return Loaded<QStringList> { TargetFile::toFields(read.value), read.status };
        },
        [](const QStringList &fields) {
            const Result<TargetRecord> target = TargetFile::fromFields(fields);
            return target ? Result<QByteArray>(TargetFile::write(*target))
                          : Result<QByteArray>::failure(target.error(), target.kind());
        });
}

} // namespace ProcessDocuments

namespace ProcessDocuments {

std::unique_ptr<PanelDocument> panel(Prompts &prompts)
{
    return std::make_unique<PanelDocument>(
        prompts, ConfigKinds::panel().documentKind(), PanelRecord {},
        [](const QByteArray &bytes, const PanelRecord &) {
            const PanelLoad read = ReadPanel(bytes);
            return Loaded<PanelRecord> { read.record, read.status };
        },
        [](const PanelRecord &panel) { return Result<QByteArray>(WritePanel(panel)); });
}

} // namespace ProcessDocuments
