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

} // namespace ProcessDocuments
