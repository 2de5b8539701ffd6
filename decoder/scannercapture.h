#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Acquires one colour image from the first scanner or camera through SANE's scanimage and keeps
// it as a BMP file.
class ScannerCapture
{
public:
    // Runs program with arguments (never through a shell), letting window events run until it
    // ends; its exit code with its standard output in out, or modMain::RunFailed when it cannot
    // be started.
    using Runner = std::function<int(const QString &program, const QStringList &arguments, QByteArray &out)>;
    static Runner defaultRunner();

    explicit ScannerCapture(Runner run = defaultRunner());

    // The SANE device names, first device first; a failure when scanimage cannot be run.
    Result<QStringList> devices();

    enum class Outcome {
        Captured, // the image is at the path
        NoDevice, // no scanner or camera attached
        NotCaptured, // the operator declined, or the device gave no image
    };
    // Deletes path, then scans from the first device into it. confirm, when given, is asked
    // with the device's name before the scan (the route with the operator's say) and a false
    // answer scans nothing. A failure carries scanimage's message or why the image could not
    // be kept.
    Result<Outcome> capture(const QString &path, const std::function<bool(const QString &device)> &confirm = {});

private:
    Runner m_run;
};
