"""A social API server on loopback that answers badly: every request stalls, gets junk or gets an error reply.

Usage: bad_server.py MODE PORT_FILE, MODE one of stall, junk, error. Writes the port it listens on to PORT_FILE.
"""
import http.server
import sys
import time

MODE = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.rfile.read(length)
        if MODE == "stall":
            time.sleep(3600)
            return
        if MODE == "junk":
            body, status = b"\x00not json at all{", 200
        else:
            body, status = b'{"error": "bad_request", "data": null, "error_list": []}', 500
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    do_GET = answer
    do_POST = answer

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
with open(sys.argv[2], "w") as port_file:
    port_file.write(str(server.server_address[1]))
server.serve_forever()
