#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// A run of keys from a clicked cell, each sent to the widget that has the focus, as the keyboard
// sends them: the editor while it is open, the grid once it closed.
struct KeyRun
{
    const char *what;
    std::pair<int, int> from;
    std::vector<Qt::Key> keys;
    std::pair<int, int> to;
    bool editorOpen;
};

inline void PrintTo(const KeyRun &run, std::ostream *os)
{
    *os << run.what;
}

inline std::string keyRunName(const ::testing::TestParamInfo<KeyRun> &info)
{
    return info.param.what;
}

// Types the run's keys into whichever widget has the focus at each key.
inline void typeKeys(const KeyRun &run)
{
    for (Qt::Key k : run.keys) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(nullptr, focus);
        QTest::keyClick(focus, k);
    }
}
