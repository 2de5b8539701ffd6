// The settings file: any bytes as Torvane.ini, read, written to and read back.
#include "core/settings.h"
#include "core/textutil.h"
#include "fuzz/support/fuzzhome.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzHome::put(QStringLiteral("Torvane.ini"), FuzzHome::bytes(data, size));
    const QString value
        = modMain::ReadSetting(QStringLiteral("Settings"), QStringLiteral("ComPort"), QStringLiteral("1"));
    modMain::GetUnitsFormat();
    const auto section = modMain::ReadSettingSection(QStringLiteral("Settings"));
    // Every read goes to the file; a few keys are enough to walk it.
    for (qsizetype i = 0; i < qMin<qsizetype>(section.size(), 8); ++i)
        modMain::ReadSetting(QStringLiteral("Settings"), section.at(i).first);
    modMain::WriteSetting(QStringLiteral("Settings"), QStringLiteral("IP"), value);
    modMain::WriteSetting(QStringLiteral("New Section"), QStringLiteral("Key"), QStringLiteral("v"));
    modMain::DeleteSetting(QStringLiteral("Settings"), QStringLiteral("ComPort"));
    modMain::ReadSettingSection(QStringLiteral("New Section"));
    return 0;
}
