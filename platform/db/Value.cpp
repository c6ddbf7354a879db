/*
 * Converts a stored value to the type the caller asks for, or throws a numbered failure. Each
 * conversion switches on the stored type; the 16- and 32-bit ones go through toInt64() and then a
 * range check, so rounding and text parsing are the same for each width.
 */
#include "platform/db/Value.h"

#include "platform/db/DbError.h"

#include <cmath>
#include <limits>

namespace tavix::db {

namespace {

[[noreturn]] void nullError()
{
    throw DbError(code::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
}

[[noreturn]] void overflow()
{
    throw DbError(code::Overflow, QStringLiteral("Overflow"));
}

[[noreturn]] void mismatch()
{
    throw DbError(code::TypeMismatch, QStringLiteral("Type mismatch"));
}

// Rounds half to even, as a whole-number conversion of a real does.
std::int64_t roundReal(double d)
{
    // The bound is 2^63, one past the largest 64-bit integer, hence >= above but < below, where
    // -2^63 still fits. The test must come before the cast, which is undefined for NaN and
    // out-of-range values.
    if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18)
        overflow();
    // With the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int64_t>(std::nearbyint(d));
}

double textToDouble(const QString& s)
{
    bool ok = false;
    // Empty or blank text is not a number either and ends in TypeMismatch, not in 0.
    const double d = s.trimmed().toDouble(&ok);
    if (!ok)
        mismatch();
    return d;
}

template <typename T>
T narrow(std::int64_t v)
{
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        overflow();
    return static_cast<T>(v);
}

}  // namespace

Value Value::blob(const QByteArray& bytes)
{
    Value v;
    v.v_ = bytes;
    return v;
}

std::int64_t Value::toInt64() const
{
    switch (type()) {
    case Type::Null: nullError();
    case Type::Integer: return std::get<std::int64_t>(v_);
    case Type::Real: return roundReal(std::get<double>(v_));
    case Type::Text: {
        bool ok = false;
        // Whole numbers are tried first because a double cannot hold each integer above 2^53
        // exactly. Text such as "2.5" fails here, goes through the real and rounds to 2.
        const qint64 i = std::get<QString>(v_).trimmed().toLongLong(&ok);
        return ok ? static_cast<std::int64_t>(i) : roundReal(textToDouble(std::get<QString>(v_)));
    }
    case Type::Blob: mismatch();
    }
    mismatch();
}

std::int16_t Value::toInt16() const
{
    return narrow<std::int16_t>(toInt64());
}
std::int32_t Value::toInt32() const
{
    return narrow<std::int32_t>(toInt64());
}

double Value::toDouble() const
{
    switch (type()) {
    case Type::Null: nullError();
    case Type::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Real: return std::get<double>(v_);
    case Type::Text: return textToDouble(std::get<QString>(v_));
    case Type::Blob: mismatch();
    }
    mismatch();
}

bool Value::toBool() const
{
    switch (type()) {
    case Type::Null: nullError();
    case Type::Integer: return std::get<std::int64_t>(v_) != 0;
    case Type::Real: return std::get<double>(v_) != 0.0;
    case Type::Text: {
        // Besides the two words, only numeric text is accepted: "-1" is true, "0" false, and "yes"
        // raises TypeMismatch.
        const QString t = std::get<QString>(v_).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        return textToDouble(t) != 0.0;
    }
    case Type::Blob: mismatch();
    }
    mismatch();
}

QString Value::toText() const
{
    switch (type()) {
    case Type::Null: nullError();
    case Type::Integer: return QString::number(std::get<std::int64_t>(v_));
    case Type::Real: return formatGeneral(std::get<double>(v_));
    case Type::Text: return std::get<QString>(v_);
    case Type::Blob: return QString::fromUtf8(std::get<QByteArray>(v_));
    }
    mismatch();
}

QByteArray Value::toBytes() const
{
    switch (type()) {
    case Type::Null: nullError();
    case Type::Blob: return std::get<QByteArray>(v_);
    // Numbers are written as text first, so 600 yields the three bytes "600", not its binary form.
    default: return toText().toUtf8();
    }
}

QString formatGeneral(double v)
{
    if (v == 0.0)
        return QStringLiteral("0");  // also for -0
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3. Very large values
    // take an exponent, as in 1e+20.
    QString s = QString::number(v, 'g', 15);
    return s;
}

}  // namespace tavix::db
