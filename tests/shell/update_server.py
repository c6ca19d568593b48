#!/usr/bin/python3
"""A small update server for the tests: serves the files of a folder over
HTTP or HTTPS on 127.0.0.1 (port chosen by the system, printed as
"PORT <n>"), logs every request with whether it carried credentials, and can
answer late or ask for Basic authentication."""

import argparse
import base64
import http.server
import os
import ssl
import sys
import time

parser = argparse.ArgumentParser()
parser.add_argument("--root", required=True)
parser.add_argument("--log", required=True)
parser.add_argument("--delay", type=float, default=0.0)
parser.add_argument("--cert")
parser.add_argument("--key")
parser.add_argument("--auth", help="user:password the server asks for")
args = parser.parse_args()


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *a, **kw):
        super().__init__(*a, directory=args.root, **kw)

    def log_message(self, *a):
        pass

    def _log(self):
        auth = self.headers.get("Authorization")
        with open(args.log, "a") as log:
            log.write("%s %s auth=%s\n" % (self.command, self.path,
                                           base64.b64decode(auth.split()[1]).decode()
                                           if auth else "-"))

    def do_GET(self):
        self._log()
        if args.delay:
            time.sleep(args.delay)
        if args.auth:
            auth = self.headers.get("Authorization", "")
            expected = "Basic " + base64.b64encode(args.auth.encode()).decode()
            if auth != expected:
                self.send_response(401)
                self.send_header("WWW-Authenticate", 'Basic realm="update"')
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
        super().do_GET()


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
if args.cert:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
print("PORT %d" % server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
