#pragma once

#include "core/fieldtable.h"
#include "core/numbers.h"
#include "process/fieldtext.h"

#include <QString>
#include <QStringList>

#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// A kind's record bound to its field table member by member, through the fields' control
// names: the one declaration from which the record is read out of the stored texts and turned
// back into them (the fixture, whose record the job preview draws).
template <typename Record> class FieldRecord
{
public:
    struct Member
    {
        const char *control;
        std::variant<QString Record::*, float Record::*, qint16 Record::*, bool Record::*> member;
        // A flag's stored texts.
        const char *yes = "True";
        const char *no = "False";
    };

    FieldRecord(const FieldTable &table, std::vector<Member> members)
        : m_table(table)
    {
        for (Member &m : members) {
            const int index = table.indexOf(QLatin1String(m.control));
            Q_ASSERT(index >= 0);
            m_members.emplace_back(index, std::move(m));
        }
    }

    // The record from stored texts in table order ("" past their end): a text as it is, a
    // number read leniently, a whole number into 16 bits (0 when it does not fit), a flag set
    // by its yes text alone.
    Record record(const QStringList &values) const
    {
        Record r;
        for (const auto &entry : m_members) {
            // Named, not a structured binding: the lambda below reads it, and clang 14 (the
            // fuzz build's compiler) cannot capture a binding.
            const auto &m = entry.second;
            const QString v = values.value(entry.first);
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(r.*member)>;
                    if constexpr (std::is_same_v<T, QString>)
                        r.*member = v;
                    else if constexpr (std::is_same_v<T, float>)
                        r.*member = Numbers::leadingFloat(v);
                    else if constexpr (std::is_same_v<T, qint16>)
                        r.*member = Numbers::toInt16(v).valueOr(0);
                    else
                        r.*member = v == QLatin1String(m.yes);
                },
                m.member);
        }
        return r;
    }

    // The record's members as stored texts in table order, numbers in the general form; a field
    // no member binds keeps its default.
    QStringList values(const Record &r) const
    {
        QStringList out = m_table.defaults();
        for (const auto &entry : m_members) {
            const auto &m = entry.second;
            out[entry.first] = std::visit(
                [&](auto member) -> QString {
                    using T = std::remove_cvref_t<decltype(r.*member)>;
                    if constexpr (std::is_same_v<T, QString>)
                        return r.*member;
                    else if constexpr (std::is_same_v<T, float>)
                        return Numbers::general(r.*member);
                    else if constexpr (std::is_same_v<T, qint16>)
                        return Numbers::general(int(r.*member));
                    else
                        return QLatin1String(r.*member ? m.yes : m.no);
                },
                m.member);
        }
        return out;
    }

    // A record whose fields the file follows with its points (pallets, fixtures).
    Record record(const FieldsAndPoints &file) const
    {
        Record r = record(file.values);
        r.Points = file.Points;
        return r;
    }
    FieldsAndPoints withPoints(const Record &r) const { return { values(r), r.Points }; }

private:
    const FieldTable &m_table;
    std::vector<std::pair<int, Member>> m_members;
};
