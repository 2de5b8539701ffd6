#pragma once

#include "core/result.h"
#include "core/textfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// The access rights of the controller's keypad and menus. The password is kept as typed,
// because the controller reads it so; every copy the program writes is owner-only.
struct SecurityRecord
{
    static constexpr int Keys = 16;
    static constexpr int Functions = 24;
    // The ESC key: always allowed, so the operator can always leave a menu.
    static constexpr int AlwaysKey = 11;
    static constexpr int PasswordLength = 20;
    static constexpr int NameLength = 15;

    QString Password;
    int EnableStart = 0; // check state: 0 clear, 1 ticked, 2 greyed
    QString JobName;
    QString FixtureName;
    std::array<bool, Keys> KeyAllowed;
    std::array<bool, Functions> FunctionAllowed;
    QString JobFilter = QStringLiteral("*.*");
    QString FixtureFilter = QStringLiteral("*.*");

    // Every key and function allowed, empty texts, both filters "*.*".
    SecurityRecord();
    bool operator==(const SecurityRecord &other) const = default;
};

// The security file (.sec, the controller's DEFAULT.SEC): password, start flag, job name,
// fixture name, the 16-character key mask, one line per allowed menu function in list order,
// "*END", job filter, fixture filter. Lines end at LF, every CR dropped.
namespace SecurityFile {

// The 24 menu functions, in list order.
const QStringList &functionNames();

// Reads from the defaults. A missing last line end, a file ending before its last line, or a
// start flag that is not 0, 1 or 2 is an error; what was read before stays, the functions all
// allowed when the mask line was not reached. Function lines match exactly (case counts);
// texts longer than their boxes are cut. The ESC key is allowed whatever the mask says.
Loaded<SecurityRecord> read(const QByteArray &bytes);
Loaded<SecurityRecord> LoadFile(const QString &path);

// The file's lines; the ESC key is written allowed. A value holding a line break is refused.
Result<QByteArray> write(const SecurityRecord &record);
// Written whole, owner-only (mode 0600): the password is in it.
Status SaveFile(const QString &path, const SecurityRecord &record);

} // namespace SecurityFile
