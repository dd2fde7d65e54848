#!/usr/bin/env python3
"""Loopback XML-RPC peer for the tests, on Python's standard xmlrpc.server.

Every call is answered at /xmlrpc.php; each one is appended to the record file as one JSON line
{"method": name, "params": [...]} with the parameters as the server decoded them (dates as
{"dateTime": "YYYYMMDDTHH:MM:SS"}, binary as {"base64": "..."}, None as null).

Replies: "test.echo" returns its parameters as an array; "test.values" returns a struct of every
value type; "test.fault" raises a fault; a method named in the replies file (a JSON object of
method name -> {"result": value} or {"fault": [code, text]}) gets that; any other method returns
{"name": "subscriber"}. A POST to /html/xmlrpc.php is answered with an HTML page; a GET of
/page.txt with a line of plain text.

Prints "PORT <n>" once it listens on 127.0.0.1.
"""
import argparse
import base64
import datetime
import json
import sys
import threading
import xmlrpc.client
from xmlrpc.server import SimpleXMLRPCRequestHandler, SimpleXMLRPCServer


def to_json(value):
    if isinstance(value, datetime.datetime):
        return {"dateTime": value.strftime("%Y%m%dT%H:%M:%S")}
    if isinstance(value, (bytes, bytearray)):
        return {"base64": base64.b64encode(bytes(value)).decode("ascii")}
    if isinstance(value, dict):
        return {k: to_json(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [to_json(v) for v in value]
    return value


def from_json(value):
    if isinstance(value, dict):
        if set(value) == {"dateTime"}:
            return datetime.datetime.strptime(value["dateTime"], "%Y%m%dT%H:%M:%S")
        if set(value) == {"base64"}:
            return base64.b64decode(value["base64"])
        return {k: from_json(v) for k, v in value.items()}
    if isinstance(value, list):
        return [from_json(v) for v in value]
    return value


EVERY_TYPE = {
    "int": 42,
    "negative": -2147483648,
    "yes": True,
    "no": False,
    "text": "  caf\u00e9 & <tags> \u2603  ",
    "empty": "",
    "double": 2.5,
    "when": datetime.datetime(2024, 1, 2, 3, 4, 5),
    "bytes": b"\x00\x01binary\xff",
    "nested": {"list": [1, "two", [3.0]], "none": None},
    "nothing": None,
}


class Handler(SimpleXMLRPCRequestHandler):
    rpc_paths = ("/xmlrpc.php",)

    def do_POST(self):
        if self.path == "/html/xmlrpc.php":
            self.rfile.read(int(self.headers.get("content-length", 0)))
            body = b"<html><body>Not a blog</body></html>"
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_POST()

    def do_GET(self):
        if self.path != "/page.txt":
            self.send_error(404)
            return
        body = "plain text \u2603".encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class Peer:
    def __init__(self, record_path, replies):
        self.record_path = record_path
        self.replies = replies
        self.lock = threading.Lock()

    def _dispatch(self, method, params):
        with self.lock, open(self.record_path, "a", encoding="utf-8") as record:
            record.write(json.dumps({"method": method, "params": to_json(list(params))}) + "\n")
        if method == "test.echo":
            return list(params)
        if method == "test.values":
            return EVERY_TYPE
        if method == "test.fault":
            raise xmlrpc.client.Fault(403, "Incorrect username or password.")
        reply = self.replies.get(method)
        if reply is not None:
            if "fault" in reply:
                raise xmlrpc.client.Fault(reply["fault"][0], reply["fault"][1])
            return from_json(reply["result"])
        return {"name": "subscriber"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    parser.add_argument("--replies")
    args = parser.parse_args()
    replies = {}
    if args.replies:
        with open(args.replies, encoding="utf-8") as f:
            replies = json.load(f)
    server = SimpleXMLRPCServer(("127.0.0.1", 0), requestHandler=Handler, allow_none=True,
                                logRequests=False, use_builtin_types=True)
    server.register_instance(Peer(args.record, replies))
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    sys.exit(0)


if __name__ == "__main__":
    main()
