#pragma once

#include <QString>

// The switches of section Settings that the data server reads once when it starts.
struct DsConfig
{
    bool bGlobalDS = false; // Global.csv serves every job
    bool bMultipleDS = false; // each request takes the first record, which is then consumed
    bool bIncludeCount = false; // records carry Count and Refno (only with bMultipleDS)

    bool countMode() const { return bMultipleDS && bIncludeCount; }

    // Reads GlobalDS, MultipleDS and IncludeCount from Torvane.ini.
    static DsConfig load();
};

// A settings value as a truth value: a number is true unless it is 0, "True" and "False" in
// any case; anything else (an empty value included) gives fallback.
bool readTruth(const QString &value, bool fallback);
