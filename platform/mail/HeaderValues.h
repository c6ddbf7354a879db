#pragma once
// Header values of an outgoing mail message, built here byte for byte so
// that no typed or stored text can add a header line: apart from the folding
// of an encoded subject, no value holds CR or LF.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tavix::mail {

// The Subject value: printable ASCII as it is; any other text as RFC 2047
// "=?UTF-8?B?…?=" encoded-words of at most 75 characters, split between
// whole characters and joined by CR LF and a blank (a folded header).
QByteArray EncodeSubject(const QString& subject);

// The Date value in RFC 2822 form (English names, numeric offset), whatever
// the locale: "Tue, 01 Oct 2024 14:05:09 +0200".
QByteArray MailDate(const QDateTime& when);

// A fresh Message-ID value "<random@domain>", the domain taken from the
// sender's address; "localhost" when that gives no plain host name.
QByteArray MessageId(const QString& senderAddress);

// The Content-Disposition value of an attachment shown as `name`:
// `attachment; filename="name"` for printable ASCII without '"' or '\',
// otherwise `attachment; filename*=UTF-8''…` with the name percent-encoded
// (RFC 2231), so no control character or raw byte reaches the header.
QByteArray Disposizione(const QString& name);

}  // namespace tavix::mail
