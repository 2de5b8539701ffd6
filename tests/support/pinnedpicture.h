#pragma once

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

// Pictures pinned in tests/data/: what a drawing gives must stay exactly the picture made once.
namespace PinnedPicture {

// Whether got has the size of the picture at pinned and the colour of every one of its pixels
// (alpha aside). When they differ, got is kept at keep, and the failure names the pinned picture,
// how many pixels differ, the first of them and where got was kept.
::testing::AssertionResult same(const QImage &got, const QString &pinned, const QString &keep);

} // namespace PinnedPicture
