#pragma once

#include "symbols/programrunner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class Prompts;

// The exchange with the outside converter Fenwold, run in the installation folder.
namespace RasterConversion {

// "Fenwold .\Temp\temp.bmp .\NAME.RAS": the grey bitmap to the raster NAME.RAS.
QStringList ToRasterArguments(const QString &rasterName);

// How Import ended.
enum class ImportResult {
    Imported, // the raster stands in the installation folder; the window closes
    Cancelled, // the name prompt was answered empty or cancelled
    NotFound, // "<program folder>/Fenwold not found"
    Failed, // "Import Raster Failed": the converter ended with another code
    Error, // "Import Raster Error: " and why
};

// Asks for the raster's name, proposing the image's base name, until the operator gives one
// the controller can store (each refusal heads the prompt again with its reason), or nothing.
// A name that would leave the installation folder is refused like any other bad character.
std::optional<QString> AskRasterName(Prompts &prompts, const QString &imagePath);

// Import: writes grayBitmap as Temp\temp.bmp, asks for the name and runs the converter,
// reporting every failure through prompts.
ImportResult Import(Prompts &prompts, const ProgramRunner &run, const QString &imagePath, const QByteArray &grayBitmap);

} // namespace RasterConversion
