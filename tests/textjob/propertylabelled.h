#pragma once

#include "textjob/propertytable.h"

#include <QString>
#include <gtest/gtest.h>

// The property of the grid's rows labelled so, as the operator reads it; nullptr, and a test
// failure, when no row is.
inline const PropertySpec *PropertyLabelled(const QString &label)
{
    for (const PropertySpec &p : PropertyTable())
        if (QString(p.label) == label)
            return &p;
    ADD_FAILURE() << "no property " << label.toStdString();
    return nullptr;
}
