#pragma once
// One column value as the database hands it out: Null, a whole number, a
// real, a text or raw bytes. Null stays distinguishable from "" and from 0;
// the strict conversions raise DbError on Null, the *Or forms give the
// caller's stated default instead.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>

namespace tavix::db {

class Value {
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    Value() = default;  // Null
    Value(long long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(unsigned v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(double v) : v_(v) {}
    Value(bool v) : v_(static_cast<std::int64_t>(v ? 1 : 0)) {}  // stored 1 / 0
    Value(const QString& v) : v_(v) {}
    Value(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    static Value blob(const QByteArray& bytes);

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Strict conversions: Null raises InvalidUseOfNull, a value out of range
    // Overflow, a text that is not a number TypeMismatch.
    std::int16_t toInt16() const;
    std::int32_t toInt32() const;
    std::int64_t toInt64() const;
    double toDouble() const;
    bool toBool() const;     // non-zero is true
    QString toText() const;  // numbers in general format: 600, 0.5, 1.25
    QByteArray toBytes() const;

    // Null gives the default; any other value converts strictly.
    QString textOrEmpty() const { return isNull() ? QString() : toText(); }
    std::int64_t intOr(std::int64_t def) const { return isNull() ? def : toInt64(); }
    double doubleOr(double def) const { return isNull() ? def : toDouble(); }
    bool boolOr(bool def) const { return isNull() ? def : toBool(); }

    // Same type and same content (Null equals Null); 1 and 1.0 differ.
    bool operator==(const Value& other) const { return v_ == other.v_; }

private:
    std::variant<std::monostate, std::int64_t, double, QString, QByteArray> v_;
};

// Real numbers written as the program's general number format does:
// up to 15 significant digits, "." as separator, no trailing zeros.
QString formatGeneral(double v);

}  // namespace tavix::db
