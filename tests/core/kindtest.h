#pragma once

// The shared test of every kind declared as a KindSpec: one row per kind, its declaration, a
// sample file of that kind and the document its editor holds the file in. Every case of
// tests/support/kindcases.cpp runs on each row.
//
// A kind takes part in two steps, each one line:
//  1. Its format file registers the declaration beside it (core/kindspec.h):
//         const KindSpecs::Registration registered(&kind);
//  2. Its folder's tests/<folder>/kinds_test.cpp adds its row to that file's rows:
//         const KindRows::Add setupKindRows { { "Setup", SetupFile::kind, sample, setupKindDocument } };
//     (a name of the rows unique among the test folders: the main window's test program
//     compiles every folder's kinds_test.cpp together). The document is any function of
//     Prompts& that returns the kind's document as its editor makes it, such as
//     ProcessDocuments::fill.
//
// test_mainwindow, which links every folder, runs every row and fails for a registered kind
// without one (tests/mainwindow/registeredkinds_test.cpp). The sample should set most fields
// away from their defaults and end with CR LF, as the controller's files do.

#include "core/document.h"
#include "core/kindspec.h"

#include <QByteArray>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

class Prompts;

struct KindRow
{
    const char *name;
    // The declaration, called once the program runs (a kind's table may rest on statics of its
    // own file).
    KindSpecs::Declared kind;
    QByteArray sample;
    // The document the kind's editor holds a file in, as the editor makes it.
    std::function<std::shared_ptr<Document>(Prompts &prompts)> document;
    // What the editor's file holds after the kind's lines, for a kind followed by a part of
    // another shape (a pressure profile's points): the editor's file is sample + after, and it
    // writes the kind's lines followed by the same bytes.
    QByteArray after = {};
};

inline void PrintTo(const KindRow &row, std::ostream *out)
{
    *out << row.name;
}

namespace KindRows {

// Adds rows to the shared kind test of the program it is linked into.
struct Add
{
    Add(std::initializer_list<KindRow> rows);
};

// Every row added in this program.
const std::vector<KindRow> &all();

} // namespace KindRows
