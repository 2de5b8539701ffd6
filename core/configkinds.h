#pragma once

#include "core/document.h"
#include "core/filekind.h"
#include "core/prompts.h"

#include <QString>

// A kind of file kept under many names (fills, targets, pressure profiles): the local copies
// lie in the installation folder under their bare names, listed with "<NEW>" in the editor.
// Declared once here; the named-file editor and its window take every text from it.
struct NamedFileKind
{
    FileKind kind;
    QString caption; // the window's caption, "Fill"
    // The save question's word, "fill" asks "Do you want to save this fill?"; "" asks nothing.
    QString kindWord;
    QString listPattern; // local files, "*.FIL"
    QString controllerPattern; // after "ZX9100FILES ", "*.FIL"
    QString filter; // the Save As dialog, "Fill Files|*.FIL|All Files|*.*"
    QString defaultExt; // "fil"
    // Prefixes of the messages of failures inside Download and Upload.
    QString downloadPrefix = QStringLiteral("Download-");
    QString uploadPrefix = QStringLiteral("Upload-");
    bool waitOnDownload = true; // "Downloading <name>" shown while it is sent
    // A name preselected that the folder does not hold (a job opened from another folder) is
    // listed and selected too, in its place among the others.
    bool listsOtherNames = false;

    QString saveQuestion() const;
    // The document shape's kind: filter, extension, bare names, the save question.
    DocumentKind documentKind() const;
};

// A kind of which the controller keeps one file under a fixed name (the setup, the tool
// table, the pump, cap and scale tables): fetched into a local copy, edited, sent back whole.
struct MachineFileKind
{
    FileKind kind;
    QString title; // "Tool Setup"; the caption, and the caption's first part
    QString waitText; // "Uploading Tools"
    QString uploadCommand; // "ZX9100FILE DEFAULT.TOL"
    QString downloadCommand; // "ZX9100DFILE DEFAULT.TOL"
    // The local copy, inside the installation folder: "Temp/temp.tol", or "Default.pmp".
    QString localCopy;
    QString filter; // Open and Save of local copies; "" when the editor has neither
    QString defaultExt;
    bool uploadsOnOpen = true;
    // The caption names where the content came from: " - Default" or " - " and the path.
    bool captionNamesSource = true;
    // Button captions.
    QString uploadCaption = QStringLiteral("&Upload from Machine");
    QString downloadCaption = QStringLiteral("&Download to Machine");
    QString openCaption = QStringLiteral("&Open File"); // "" for none
    QString saveCaption = QStringLiteral("&Save File");
    QString exitCaption = QStringLiteral("E&xit");
    // The titles of the dialogs that open and save local copies.
    QString openTitle = QStringLiteral("Open File");
    QString saveTitle = QStringLiteral("Save File As");
    // False for kinds whose copies carry a password: the local copy goes once a transfer is over.
    bool keepsLocalCopy = true;
    // The copies carry the operator password: every copy written, the fetched one too, is
    // readable by its owner alone (mode 0600).
    bool ownerOnly = false;
    // When the caption turns to " - Default": after a completed upload, or (the schedules, which
    // open on an empty table) after one that failed.
    enum class DefaultCaption { AfterUpload, AfterFailedUpload };
    DefaultCaption defaultCaption = DefaultCaption::AfterUpload;

    // The document shape's kind: full paths, messages of the reader alone.
    DocumentKind documentKind() const;
    // The dialog that opens or saves a local copy: the kind's filter, in the installation folder.
    Prompts::FileRequest fileRequest(const QString &title) const;
};

// Every configuration editor's declaration, in one place.
namespace ConfigKinds {

const NamedFileKind &pressure();
const NamedFileKind &fill();
const NamedFileKind &panel();
const NamedFileKind &target();
const NamedFileKind &pallet();
const NamedFileKind &fixture();

const MachineFileKind &setup();
const MachineFileKind &tools();
const MachineFileKind &security();
const MachineFileKind &events();
const MachineFileKind &shifts();
const MachineFileKind &pumps();
const MachineFileKind &caps();
const MachineFileKind &scales();

} // namespace ConfigKinds
