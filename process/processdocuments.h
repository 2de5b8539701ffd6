#pragma once

#include "core/configkinds.h"
#include "core/kindspec.h"
#include "core/recorddocument.h"
#include "core/tabledocument.h"
#include "process/captable.h"
#include "process/fillfile.h"
#include "process/panelfile.h"
#include "process/pressurefile.h"
#include "process/pumptable.h"
#include "process/targetfile.h"

#include <QStringList>

#include <memory>

class Prompts;

using PressureDocument = RecordDocument<PressureProfile>;
// The fill and target editors hold their fields as the texts the window shows, in the order
// of the kind's field table; the kind reads and writes them (KindSpec::read/write), and its
// writer checks them before anything is written, so a value the file cannot hold (a program
// number of 40000) stops the save.
using FieldsDocument = RecordDocument<QStringList>;

// Each kind's document: its declaration, its new content, its reader and its writer.
namespace ProcessDocuments {

std::unique_ptr<PressureDocument> pressure(Prompts &prompts);
// The pump, cap and scale tables: documents over their rows as typed. The table's writer
// checks them, so a value its file cannot hold (a pump's steps that are no number) stops the
// save rather than the typing.
std::unique_ptr<TableDocument> pumps(Prompts &prompts);
std::unique_ptr<TableDocument> caps(Prompts &prompts);
std::unique_ptr<TableDocument> scales(Prompts &prompts);
// A document of a named-file kind made from its declaration, opening "<NEW>" on fresh.
std::unique_ptr<FieldsDocument> fields(Prompts &prompts, const KindSpec &kind, QStringList fresh);
std::unique_ptr<FieldsDocument> fill(Prompts &prompts);
std::unique_ptr<FieldsDocument> target(Prompts &prompts);

} // namespace ProcessDocuments

using PanelDocument = RecordDocument<PanelRecord>;
namespace ProcessDocuments {
std::unique_ptr<PanelDocument> panel(Prompts &prompts);
}
