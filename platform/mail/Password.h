#pragma once
// A mail password held in memory for the run. It has no text conversion
// and no stream operator, so it cannot be logged or shown by mistake; its
// bytes are overwritten when it is cleared or destroyed. Copies are
// independent (the send worker gets its own).

#include <QByteArray>
#include <QString>

namespace tavix::mail {

class Password {
public:
    Password() = default;
    explicit Password(const QString& text) : bytes_(text.toUtf8()) { bytes_.detach(); }
    Password(const Password& other) : bytes_(other.bytes_.constData(), other.bytes_.size()) {}
    Password& operator=(const Password& other)
    {
        if (this != &other) {
            clear();
            bytes_ = QByteArray(other.bytes_.constData(), other.bytes_.size());
        }
        return *this;
    }
    ~Password() { clear(); }

    bool isEmpty() const { return bytes_.isEmpty(); }
    // The UTF-8 bytes, for the transport only; nul-terminated.
    const char* utf8() const { return bytes_.constData(); }
    // True when `text` contains the password (used to keep it out of texts).
    bool occursIn(const QString& text) const { return !isEmpty() && text.toUtf8().contains(bytes_); }

    void clear()
    {
        if (!bytes_.isEmpty() && !bytes_.isDetached()) {
            bytes_ = QByteArray();
            return;
        }
        volatile char* p = bytes_.data();
        for (qsizetype i = 0; i < bytes_.size(); ++i)
            p[i] = 0;
        bytes_ = QByteArray();
    }

private:
    QByteArray bytes_;
};

}  // namespace tavix::mail
