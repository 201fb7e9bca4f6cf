// The values bound to a prepared statement's marks, as the client library takes them: for the
// sources that talk to the library directly (they include its header, which defines macros of
// common names, and are compiled alone).
#pragma once

#include <QByteArray>
#include <QVariantList>
#include <cstring>
#include <vector>

#include <mysql.h>

namespace vem::db {

// The values bound to the statement's marks, kept alive until it has run.
class BoundValues {
public:
    // Each mark's MYSQL_BIND points into m_numbers, m_texts or m_lengths at the same index. These
    // vectors are sized here and never resized, so those pointers stay valid for as long as this
    // object lives.
    explicit BoundValues(const QVariantList& values)
        : m_binds(size_t(values.size())), m_numbers(size_t(values.size())), m_texts(size_t(values.size())),
          m_lengths(size_t(values.size()))
    {
        for (size_t i = 0; i < m_binds.size(); ++i) {
            const QVariant& v = values[qsizetype(i)];
            MYSQL_BIND& b = m_binds[i];
            // Zeroing leaves every field not set below (is_null, length, error) as null or zero,
            // which the library reads as "not given".
            std::memset(&b, 0, sizeof b);
            Number& n = m_numbers[i];
            // A missing or null value binds as a NULL mark with no buffer.
            if (!v.isValid() || v.isNull()) {
                b.buffer_type = MYSQL_TYPE_NULL;
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Bool:
                n.integer = v.toBool() ? 1 : 0;
                bindNumber(b, MYSQL_TYPE_LONGLONG, &n.integer);
                break;
            case QMetaType::Int:
            case QMetaType::Short:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Char:
            case QMetaType::SChar:
                n.integer = v.toLongLong();
                bindNumber(b, MYSQL_TYPE_LONGLONG, &n.integer);
                break;
            // The unsigned value's bit pattern goes into the signed slot, and is_unsigned tells
            // the library how to read it. For example, 18446744073709551615 is stored as -1.
            case QMetaType::UInt:
            case QMetaType::UShort:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
            case QMetaType::UChar:
                n.integer = qint64(v.toULongLong());
                bindNumber(b, MYSQL_TYPE_LONGLONG, &n.integer);
                b.is_unsigned = 1;
                break;
            // Sent as its four bytes, so the server gets the float itself rather than a widened
            // double.
            case QMetaType::Float:
                n.single = v.toFloat();
                bindNumber(b, MYSQL_TYPE_FLOAT, &n.single);
                break;
            case QMetaType::Double:
                n.real = v.toDouble();
                bindNumber(b, MYSQL_TYPE_DOUBLE, &n.real);
                break;
            case QMetaType::QByteArray:
                bindBytes(b, i, v.toByteArray(), MYSQL_TYPE_BLOB);
                break;
            // Any other type, such as a QString or a date, goes as the UTF-8 text of toString().
            default:
                bindBytes(b, i, v.toString().toUtf8(), MYSQL_TYPE_STRING);
                break;
            }
        }
    }

    // With no marks there is no array to hand over.
    MYSQL_BIND* binds() { return m_binds.empty() ? nullptr : m_binds.data(); }
    size_t size() const { return m_binds.size(); }

private:
    // Holds one value per mark; only the member that was set is read, through the buffer pointer.
    union Number {
        qint64 integer;
        double real;
        float single;
    };

    static void bindNumber(MYSQL_BIND& b, enum_field_types type, void* value)
    {
        b.buffer_type = type;
        b.buffer = value;
    }

    // The bytes are moved into m_texts[i], so buffer and length point at storage this object owns.
    void bindBytes(MYSQL_BIND& b, size_t i, QByteArray bytes, enum_field_types type)
    {
        m_texts[i] = std::move(bytes);
        m_lengths[i] = static_cast<unsigned long>(m_texts[i].size());
        b.buffer_type = type;
        b.buffer = m_texts[i].data();
        b.buffer_length = m_lengths[i];
        b.length = &m_lengths[i];
    }

    std::vector<MYSQL_BIND> m_binds;
    std::vector<Number> m_numbers;
    std::vector<QByteArray> m_texts;
    std::vector<unsigned long> m_lengths;
};

} // namespace vem::db
