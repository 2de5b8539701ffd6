#pragma once

#include "core/recorddocument.h"
#include "process/fixturefile.h"
#include "process/palletfile.h"

#include <functional>
#include <memory>

class Prompts;

// A document that holds a custom point list, as the fixture and pallet editors see it.
class PointListSource
{
public:
    virtual ~PointListSource() = default;
    virtual const QStringList &points() const = 0;
    // Replaces the points: a change when they differ.
    virtual void setPoints(QStringList points) = 0;
    // A manual path was begun: it goes into the list on the next save, so it is an edit already.
    virtual void pathStarted() = 0;
    // Runs on every save once the name is settled and before anything is written: the editor
    // puts its path in progress into the list, whichever button or question saves.
    std::function<void()> beforeWrite;
};

template <typename T> class PointListDocument : public RecordDocument<T>, public PointListSource
{
public:
    using RecordDocument<T>::RecordDocument;
    const QStringList &points() const override { return this->record().Points; }
    void setPoints(QStringList points) override
    {
        this->edit([&](T &record) { record.Points = std::move(points); });
    }
    void pathStarted() override { this->contentChanged(); }

protected:
    Status confirmSave(const QString &name, const QString &path) override
    {
        if (beforeWrite)
            beforeWrite();
        return RecordDocument<T>::confirmSave(name, path);
    }
};

// The fixture as the window holds its fields, in the order of its table, and its points.
using FixtureDocument = PointListDocument<FieldsAndPoints>;
// The pallet as the window holds its fields, in the order of its table, and its points.
// "<NEW>" keeps the points of the pallet shown before: they come back when Custom is chosen.
class PalletDocument : public PointListDocument<FieldsAndPoints>
{
public:
    using PointListDocument<FieldsAndPoints>::PointListDocument;

protected:
    void resetContent() override
    {
        QStringList keep = record().Points;
        PointListDocument<FieldsAndPoints>::resetContent();
        held().Points = std::move(keep);
    }
};

// The documents of the fixture and pallet editors, made from their kinds: the kind's fields
// (KindSpec::read/write) followed by the points (readFields/writeFields).
namespace PointDocuments {

std::unique_ptr<FixtureDocument> fixture(Prompts &prompts);
std::unique_ptr<PalletDocument> pallet(Prompts &prompts);

} // namespace PointDocuments
