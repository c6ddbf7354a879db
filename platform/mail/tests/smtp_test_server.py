#!/usr/bin/python3
"""A small SMTP server for the mail tests, on 127.0.0.1 only.

Prints "PORT <n>" once it listens, stores every accepted message in the
store folder (N.eml: the bytes received; N.json: envelope and what Python's
email package decodes; N-<name>: each attachment's bytes) and ends when its
standard input closes or after --max-seconds.

    python3 smtp_test_server.py --port 2525 --store build/mails
"""

import argparse
import asyncio
import email
import email.policy
import json
import os
import ssl
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, default=0, help="0: an ephemeral port")
    p.add_argument("--store", help="folder for the received messages")
    p.add_argument("--refuse-rcpt", help="answer 550 to RCPT TO for this address")
    p.add_argument("--refuse-data", action="store_true", help="answer 554 after the message data")
    p.add_argument("--drop-data", action="store_true", help="close the connection after the message data")
    p.add_argument("--silent-after-data", action="store_true",
                   help="never answer the message data (nor anything after it); keep the connection open")
    p.add_argument("--user", help="require a log-on with this user name")
    p.add_argument("--password-env", default="SMTP_TEST_PASSWORD",
                   help="environment variable holding the required password")
    p.add_argument("--unknown-auth-only", action="store_true",
                   help="offer only a log-on method no client knows")
    p.add_argument("--cert", help="certificate (PEM) for STARTTLS or --tls")
    p.add_argument("--key", help="private key (PEM) of --cert")
    p.add_argument("--tls", action="store_true", help="TLS from the first byte (smtps)")
    p.add_argument("--max-seconds", type=float, default=300.0)
    return p.parse_args()


def safe_name(name):
    name = name or "unnamed"
    return "".join("_" if c in "/\\\0" else c for c in name)


class Handler:
    def __init__(self, args):
        self.args = args
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.args.refuse_rcpt and address == self.args.refuse_rcpt:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.args.refuse_data:
            return "554 5.6.0 Message refused"
        if self.args.drop_data:
            server.transport.abort()
            return "451 4.3.0 Connection lost"
        if self.args.silent_after_data:
            # Commands are handled one after the other: a QUIT sent now is
            # not answered either.
            await asyncio.sleep(self.args.max_seconds)
            return "451 4.3.0 Too late"
        if self.args.store:
            self.store(envelope)
        return "250 OK"

    def store(self, envelope):
        self.count += 1
        base = os.path.join(self.args.store, str(self.count))
        raw = envelope.original_content or envelope.content
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        body = msg.get_body(preferencelist=("plain",))
        attachments = []
        for part in msg.iter_attachments():
            name = part.get_filename()
            data = part.get_payload(decode=True) or b""
            attachments.append({"name": name, "size": len(data)})
            with open(base + "-" + safe_name(name), "wb") as f:
                f.write(data)
        info = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(msg.get("From", "")),
            "to": str(msg.get("To", "")),
            "subject": str(msg.get("Subject", "")),
            "date": str(msg.get("Date", "")),
            "message_id": str(msg.get("Message-ID", "")),
            "content_type": msg.get_content_type(),
            "body": body.get_content() if body is not None else None,
            "attachments": attachments,
        }
        with open(base + ".json", "w", encoding="utf-8") as f:
            json.dump(info, f, ensure_ascii=False)


class UnknownAuthHandler(Handler):
    async def auth_XTEST(self, server, args):
        return AuthResult(success=False, handled=False)


def main():
    args = parse_args()
    handler = UnknownAuthHandler(args) if args.unknown_auth_only else Handler(args)

    tls_context = None
    if args.cert:
        tls_context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls_context.load_cert_chain(args.cert, args.key)

    # Silent, the server also keeps an idle client connected for as long as it runs.
    idle = args.max_seconds if args.silent_after_data else 60
    kwargs = dict(hostname="localhost", data_size_limit=64 * 1024 * 1024, timeout=idle)
    if args.user is not None or args.unknown_auth_only:
        password = os.environ.get(args.password_env, "").encode()
        user = (args.user or "").encode()

        def authenticator(server, session, envelope, mechanism, auth_data):
            ok = (isinstance(auth_data, LoginPassword) and auth_data.login == user
                  and auth_data.password == password)
            # handled=False: the server answers 535 itself on a refusal.
            return AuthResult(success=ok, handled=False)

        kwargs.update(authenticator=authenticator, auth_required=True, auth_require_tls=False)
        if args.unknown_auth_only:
            kwargs.update(auth_exclude_mechanism=["LOGIN", "PLAIN"])
    if tls_context is not None and not args.tls:
        kwargs.update(tls_context=tls_context)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        lambda: SMTP(handler, loop=loop, **kwargs), host="127.0.0.1", port=args.port,
        ssl=tls_context if args.tls else None))
    port = server.sockets[0].getsockname()[1]
    print("PORT %d" % port, flush=True)

    def wait_for_stdin():
        try:
            sys.stdin.buffer.read()
        finally:
            loop.call_soon_threadsafe(loop.stop)

    threading.Thread(target=wait_for_stdin, daemon=True).start()
    loop.call_later(args.max_seconds, loop.stop)
    loop.run_forever()
    server.close()


if __name__ == "__main__":
    main()
