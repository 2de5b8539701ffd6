#pragma once

#include "core/document.h"
#include "core/textfile.h"

#include <concepts>
#include <functional>
#include <utility>

// The document shape over one kind's record and its reader and writer, so that a kind is
// declared by what it holds and how its bytes read and write, and the listing, saving and
// transfers come from the shapes.
template <typename T> class RecordDocument : public Document
{
public:
    // The reader fills what it can: the record as far as it was read, and why it stopped.
    using Reader = std::function<Loaded<T>(const QByteArray &bytes, const T &previous)>;
    using Writer = std::function<Result<QByteArray>(const T &record)>;

    RecordDocument(Prompts &prompts, DocumentKind kind, T fresh, Reader reader, Writer writer)
        : Document(prompts, std::move(kind))
        , m_fresh(fresh)
        , m_record(std::move(fresh))
        , m_reader(std::move(reader))
        , m_writer(std::move(writer))
    { }

    // The record is read here and changed only through setRecord() and edit(), so that every
    // edit reaches the changed flag and the subscribers.
    const T &record() const { return m_record; }
    // Replaces the record: a change when it differs from the one held.
    void setRecord(T record)
    {
        if (same(m_record, record))
            return;
        m_record = std::move(record);
        contentChanged();
    }
    // Runs change on the record and returns what it returns; a change when the record then
    // differs from what it was (writing back what a window shows is none).
    template <typename F> decltype(auto) edit(F &&change)
    {
        struct Report
        {
            RecordDocument &document;
            T before;
            ~Report()
            {
                if (!same(before, document.m_record))
                    document.contentChanged();
            }
        } report { *this, m_record };
        return std::forward<F>(change)(m_record);
    }
    // Whether the latest load stopped on a failure (the record holds what was read before it).
    bool readFailed() const { return m_readFailed; }

protected:
    // The record as the document itself changes it (a reader's reset); no change is reported.
    T &held() { return m_record; }
    void resetContent() override
    {
        // A kind whose reader keeps parts of what was shown (a short pressure file) gets it.
        m_previous = std::move(m_record);
        m_record = m_fresh;
        m_readFailed = false;
    }
    Status readContent(const QByteArray &bytes) override
    {
        Loaded<T> loaded = m_reader(bytes, m_previous);
        m_record = std::move(loaded.value);
        m_readFailed = !loaded.ok();
        return loaded.status;
    }
    Result<QByteArray> writeContent() const override { return m_writer(m_record); }

private:
    static bool same(const T &a, const T &b)
    {
        if constexpr (std::equality_comparable<T>)
            return a == b;
        else
            return false;
    }

    T m_fresh;
    T m_record;
    T m_previous;
    Reader m_reader;
    Writer m_writer;
    bool m_readFailed = false;
};
