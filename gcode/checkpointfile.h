#pragma once

#include "core/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

// The job editor's undo history: a file of numbered blocks, each the editor's whole text and
// its current line at one recorded moment. Block n is
//   "&%&%&%&%&%&%&%&%&%&%," n "," current CR LF, the text, CR LF, "&@&@&@&@&@&@&@&@&@&@" CR LF.
// It keeps at most ten blocks (the oldest goes when an eleventh comes) and drops the undone
// blocks when a change is recorded after an undo. Restoring gives back the recorded text
// exactly: the CR LF the writer put after it is not part of it.
//
// Each history claims its file while it lives, so two editors on jobs of one file name (from
// two folders, or the same job twice) keep their histories apart: the second gets the name
// with a number before ".chk".
class CheckpointFile
{
public:
    static constexpr int MaxBlocks = 10;

    struct Block
    {
        qint32 number = 0;
        qint32 current = 0;
        QByteArray text;
        bool operator==(const Block &) const = default;
    };

    CheckpointFile() = default;
    ~CheckpointFile();
    CheckpointFile(const CheckpointFile &) = delete;
    CheckpointFile &operator=(const CheckpointFile &) = delete;

    // Uses the history of the job at jobFilename: <Temp>/<name part>.chk, or
    // <name part>.<k>.chk when another live history holds that file. Deletes what the file
    // held and starts with no history.
    void open(const QString &jobFilename);
    const QString &path() const { return m_path; }

    // Last block number N and the current one C; both 0 when there is no history.
    qint32 last() const { return m_last; }
    qint32 currentBlock() const { return m_current; }

    // Records text and current as a new block: the file gets the block after the ones kept
    // (written whole when the blocks are renumbered), and on failure holds what it held.
    // A failure reads "Checkpoint() " and why; the counters keep the values they had.
    Status Checkpoint(const QByteArray &text, qint32 current);
    // Block n as the file holds it (kept since it was written); "LoadCheckpoint() " and why
    // when there is none.
    Result<Block> LoadCheckpoint(qint32 n) const;
    // Which way a restore goes: to the block before the current one, or the one after.
    enum class Direction { Back = -1, Forward = 1 };
    // The neighbouring block that way, C moved to it; a Refused failure when there is none.
    Result<Block> step(Direction direction);
    bool canStep(Direction direction) const;
    Result<Block> Undo() { return step(Direction::Back); }
    Result<Block> Redo() { return step(Direction::Forward); }
    bool canUndo() const { return canStep(Direction::Back); }
    bool canRedo() const { return canStep(Direction::Forward); }
    // Deletes the file, every error ignored; N and C become 0.
    void DeleteCheckpointFile();

    // The file's blocks in order; text outside blocks is passed over.
    static QList<Block> parse(const QByteArray &bytes);
    static QByteArray format(const Block &block);

private:
    void release();
    static void appendBlock(QByteArray &out, const Block &block);
    // The file made to hold blocks, written whole or not at all.
    Status writeWhole(const QList<Block> &blocks);
    // The last of blocks written after the others, which the file holds already (the blocks
    // after them cut off); written whole when the file is not the one last written.
    Status writeAfter(const QList<Block> &blocks);

    QString m_path;
    qint32 m_last = 0;
    qint32 m_current = 0;
    QList<Block> m_blocks; // what the file holds since the last write
    std::vector<qsizetype> m_ends; // where each of them ends in the file
};
