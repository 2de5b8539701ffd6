#pragma once
// Where the tests find the programs of this build and their own data files. The two folders
// are known when the build is configured and are compiled into testpaths.cpp alone: no other
// test object holds a path of its checkout, so the compiler cache serves them to every clone.
#include <QString>

namespace TestPaths {
// The installation folder of this build (build/install), with `relative` appended as it stands.
QString install(const char *relative = "");
// The tests' data folder (tests/data of the checkout), with `relative` appended as it stands.
QString data(const char *relative = "");
} // namespace TestPaths
