/*
 * Drives scanimage through a replaceable runner function, so that listing devices and scanning
 * start the program the same way. A capture lists the devices, clears the target path, asks the
 * caller, scans the first device as PNM and encodes the BMP in memory before writing it. Trouble
 * with starting the program, the listing or the target file is a failure, while a refusal or a
 * scan without a usable image is an ordinary outcome.
 */
#include "decoder/scannercapture.h"

#include "core/files.h"
#include "core/wholefile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>

namespace {

const QString ScanImage = QStringLiteral("scanimage");

} // namespace

ScannerCapture::Runner ScannerCapture::defaultRunner()
{
    return [](const QString &program, const QStringList &arguments, QByteArray &out) {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        // Standard error stays apart, so that messages cannot mix with the image bytes gathered in
        // out.
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start();
        if (!process.waitForStarted())
            return modMain::RunFailed;
        // A scan takes seconds; the window keeps painting meanwhile.
        while (!process.waitForFinished(100)) {
            // waitForFinished also returns false once the process has already ended; without this
            // check the loop would not end.
            if (process.state() == QProcess::NotRunning)
                break;
            out += process.readAllStandardOutput();
            QCoreApplication::processEvents();
        }
        out += process.readAllStandardOutput();
        // A crashed or killed program has no meaningful exit code; 137 is non-zero, so callers
        // take it as a failed run.
        if (process.exitStatus() != QProcess::NormalExit)
            return 128 + 9;
        return process.exitCode();
    };
}

ScannerCapture::ScannerCapture(Runner run)
    : m_run(std::move(run))
{ }

Result<QStringList> ScannerCapture::devices()
{
    QByteArray out;
    const int code = m_run(ScanImage, { QStringLiteral("--formatted-device-list=%d%n"), QStringLiteral("-L") }, out);
    if (code == modMain::RunFailed)
        return Result<QStringList>::failure(QStringLiteral("scanimage not found"), ErrorKind::NotFound);
    if (code != 0)
        return Result<QStringList>::failure(QStringLiteral("scanimage could not list the devices"), ErrorKind::Failed);
    QStringList names;
    // Two printed lines split into three parts, the last one empty after the final line feed,
    // which the check below drops.
    for (const QByteArray &line : out.split('\n')) {
        const QString name = QString::fromLocal8Bit(line).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

Result<ScannerCapture::Outcome> ScannerCapture::capture(
    const QString &path, const std::function<bool(const QString &)> &confirm)
{
    using R = Result<Outcome>;
    const Result<QStringList> found = devices();
    if (!found)
        return R::failure(found.error(), found.kind());
    if (found->isEmpty())
        return Outcome::NoDevice;
    // The old file goes before the question is asked, so after a refusal or a failed scan no
    // earlier picture is left to pass for a new one.
    if (modMain::FileExists(path) && !QFile::remove(path))
        return R::failure(QStringLiteral("%1 cannot be replaced").arg(path), ErrorKind::Io);
    const QString device = found->first();
    if (confirm && !confirm(device))
        return Outcome::NotCaptured;
    QByteArray image;
    const int code = m_run(ScanImage,
        { QStringLiteral("--device-name=") + device, QStringLiteral("--mode=Color"), QStringLiteral("--format=pnm") },
        image);
    if (code == modMain::RunFailed)
        return R::failure(QStringLiteral("scanimage not found"), ErrorKind::NotFound);
    if (code != 0 || image.isEmpty())
        return Outcome::NotCaptured;
    const QImage picture = QImage::fromData(image);
    if (picture.isNull())
        return Outcome::NotCaptured;
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP"))
        return R::failure(QStringLiteral("%1 cannot be written").arg(path), ErrorKind::Io);
    const Status written = WriteWholeFile(path, bmp);
    if (!written)
        return R::failure(written.error(), ErrorKind::Io);
    return Outcome::Captured;
}
