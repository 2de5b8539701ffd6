#pragma once

#include <QString>

#include <optional>
#include <utility>

// What kind of thing went wrong, for callers that act on it (a missing file is an empty table,
// a cancelled dialog is no error to report); the text says it to the operator.
enum class ErrorKind {
    Failed, // anything else
    NotFound, // a file or name that is not there
    Io, // reading or writing failed
    Format, // bytes that do not read as the format
    Refused, // input refused before anything was done (a name, a value, a second exchange)
    Cancelled, // the operator cancelled
    Link, // the exchange with the controller failed
};

// A value or the kind and text of what went wrong; errors are returned, not thrown.
template <typename T> class Result
{
public:
    Result(T value)
        : m_value(std::move(value))
    { }
    static Result failure(QString error, ErrorKind kind = ErrorKind::Failed)
    {
        Result r;
        r.m_error = std::move(error);
        r.m_kind = kind;
        return r;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    T valueOr(T fallback) const { return m_value ? *m_value : fallback; }
    const QString &error() const { return m_error; }
    ErrorKind kind() const { return m_kind; }

private:
    Result() = default;
    std::optional<T> m_value;
    QString m_error;
    ErrorKind m_kind = ErrorKind::Failed;
};

// The outcome of an operation without a value: success, or the kind and text of the failure.
class Status
{
public:
    Status() = default; // success
    static Status failure(QString error, ErrorKind kind = ErrorKind::Failed)
    {
        Status s;
        s.m_failed = true;
        s.m_error = std::move(error);
        s.m_kind = kind;
        return s;
    }
    template <typename T> static Status of(const Result<T> &result)
    {
        return result ? Status() : failure(result.error(), result.kind());
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }
    ErrorKind kind() const { return m_kind; }

private:
    bool m_failed = false;
    QString m_error;
    ErrorKind m_kind = ErrorKind::Failed;
};
