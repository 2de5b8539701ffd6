#pragma once

#include "core/configkinds.h"
#include "core/kindspec.h"
#include "core/recorddocument.h"
#include "process/captable.h"
#include "process/entryrows.h"
#include "process/fillfile.h"
#include "process/panelfile.h"
#include "process/pressurefile.h"
#include "process/pumptable.h"
#include "process/targetfile.h"

#include <QStringList>

#include <memory>

class Prompts;

using PressureDocument = RecordDocument<PressureProfile>;
// The pump, cap and scale tables as the table window edits them: entries of texts. The kind's
// writer turns them into its records, so a value its file cannot hold (a pump's steps that
// are no number) stops the save rather than the typing.
using EntryDocument = RecordDocument<EntryRows>;
// The fill and target editors hold their fields as the texts the window shows, in the order
// of the kind's field table; the kind reads and writes them (KindSpec::read/write), and its
// writer checks them before anything is written, so a value the file cannot hold (a program
// number of 40000) stops the save.
using FieldsDocument = RecordDocument<QStringList>;

// Each kind's document: its declaration, its new content, its reader and its writer.
namespace ProcessDocuments {

std::unique_ptr<PressureDocument> pressure(Prompts &prompts);
std::unique_ptr<EntryDocument> pumps(Prompts &prompts);
std::unique_ptr<EntryDocument> caps(Prompts &prompts);
std::unique_ptr<EntryDocument> scales(Prompts &prompts);
// A document of a named-file kind made from its declaration, opening "<NEW>" on fresh.
std::unique_ptr<FieldsDocument> fields(Prompts &prompts, const KindSpec &kind, QStringList fresh);
std::unique_ptr<FieldsDocument> fill(Prompts &prompts);
std::unique_ptr<FieldsDocument> target(Prompts &prompts);

} // namespace ProcessDocuments

using PanelDocument = RecordDocument<PanelRecord>;
namespace ProcessDocuments {
std::unique_ptr<PanelDocument> panel(Prompts &prompts);
}
