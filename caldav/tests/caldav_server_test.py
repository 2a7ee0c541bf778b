#!/usr/bin/python3
"""lunarcal --caldav-sync against a real CalDAV server started here on a free
loopback port (Radicale with a htpasswd password, or Xandikos), read back over
WebDAV: the server's events are the export's; a second run writes nothing; a
removed anniversary's events go; an edit made on the server and a foreign
event stay; --caldav-remove takes ours only; a wrong password, a dead port and
a server that never answers each end the run with one line and status 1.

    caldav_server_test.py radicale|xandikos LUNARCAL [SYNC]

SYNC is the program given the --caldav-* options: lunarcal itself, or its
helper lunarcal-caldav started directly.
"""
import base64
import http.client
import http.server
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import xml.etree.ElementTree as ET

import icalendar

SERVER = sys.argv[1]
LUNARCAL = sys.argv[2]
SYNC = sys.argv[3] if len(sys.argv) > 3 else LUNARCAL
YEARS = "2026..2028"
USER, PASSWORD = "alice", "s3cret pass"
DAV, CAL = "{DAV:}", "{urn:ietf:params:xml:ns:caldav}"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    def __init__(self, kind, folder):
        self.kind, self.port = kind, free_port()
        self.url = f"http://127.0.0.1:{self.port}/"
        data = os.path.join(folder, "server")
        if kind == "radicale":
            users = os.path.join(folder, "users")
            with open(users, "w") as f:
                f.write(f"{USER}:{PASSWORD}\n")
            command = ["/usr/bin/python3", "-m", "radicale", "-C", "", "--server-hosts", f"127.0.0.1:{self.port}",
                       "--storage-filesystem-folder", data, "--auth-type", "htpasswd",
                       "--auth-htpasswd-filename", users, "--auth-htpasswd-encryption", "plain",
                       "--auth-delay", "0", "--rights-type", "owner_only"]
            self.auth = "Basic " + base64.b64encode(f"{USER}:{PASSWORD}".encode()).decode()
        else:
            command = ["xandikos", "-d", data, "--defaults", "-l", "127.0.0.1", "-p", str(self.port)]
            self.auth = None
        self.log = open(os.path.join(folder, kind + ".log"), "w")
        self.process = subprocess.Popen(command, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 20
        while True:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                break
            except OSError:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    raise RuntimeError(f"{kind} did not start")
                time.sleep(0.05)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.log.close()

    def request(self, method, path, body=None, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=20)
        h = dict(headers or {})
        if self.auth:
            h["Authorization"] = self.auth
        connection.request(method, path, body=body.encode() if isinstance(body, str) else body, headers=h)
        response = connection.getresponse()
        data = response.read()
        connection.close()
        return response.status, dict(response.getheaders()), data

    def calendar_path(self, name="農曆月曆"):
        """The path of the calendar of that display name, found without the program's help."""
        home = f"/{USER}/" if self.kind == "radicale" else "/user/calendars/"
        status, _, body = self.request("PROPFIND", home, "<propfind xmlns='DAV:'><prop><displayname/><resourcetype/>"
                                       "</prop></propfind>", {"Depth": "1", "Content-Type": "application/xml"})
        assert status == 207, (status, body)
        for response in ET.fromstring(body).iter(DAV + "response"):
            if response.findtext(f".//{DAV}displayname") == name:
                return response.findtext(DAV + "href")
        return None

    def objects(self, path):
        """UID -> (href, etag, VEVENT) of every event of the calendar."""
        query = (f"<c:calendar-query xmlns:d='DAV:' xmlns:c='urn:ietf:params:xml:ns:caldav'><d:prop><d:getetag/>"
                 f"<c:calendar-data/></d:prop><c:filter><c:comp-filter name='VCALENDAR'><c:comp-filter name='VEVENT'/>"
                 f"</c:comp-filter></c:filter></c:calendar-query>")
        status, _, body = self.request("REPORT", path, query, {"Depth": "1", "Content-Type": "application/xml"})
        assert status == 207, (status, body)
        found = {}
        for response in ET.fromstring(body).iter(DAV + "response"):
            data = response.findtext(f".//{CAL}calendar-data")
            if not data:
                continue
            event = icalendar.Calendar.from_ical(data).walk("VEVENT")[0]
            found[str(event["UID"])] = (response.findtext(DAV + "href"), response.findtext(f".//{DAV}getetag"), event)
        return found


def essence(event):
    """What an event says, as comparable text: its properties but DTSTAMP, and its alarms'."""
    lines = sorted(f"{name}:{value.to_ical().decode()}" for name, value in event.property_items(recursive=False)
                   if name not in ("DTSTAMP", "BEGIN", "END"))
    alarms = [sorted(f"{n}:{v.to_ical().decode()}" for n, v in a.property_items(recursive=False) if n not in ("BEGIN", "END"))
              for a in event.walk("VALARM")]
    return lines, alarms


class CaldavServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="caldav-test-")
        cls.server = Server(SERVER, cls.folder)
        cls.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(cls.folder, "config"),
                       XDG_STATE_HOME=os.path.join(cls.folder, "state"), XDG_DATA_HOME=os.path.join(cls.folder, "data"),
                       HOME=cls.folder, LC_ALL="C.UTF-8")
        cls.env.pop("DBUS_SESSION_BUS_ADDRESS", None)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def lunarcal(self, *args, env=None):
        program = SYNC if any(a.startswith("--caldav-") for a in args) else LUNARCAL
        return subprocess.run([program, *args], capture_output=True, text=True, timeout=60, env=env or self.env)

    def sync(self, *extra, url=None, command="--caldav-sync"):
        args = [command, url or self.server.url, YEARS, *extra]
        if self.server.auth:
            args += ["--user", USER, "--password-command", f"printf '%s\\n' '{PASSWORD}'"]
        return self.lunarcal(*args)

    def export(self, *extra):
        """The export's events for the same years and options, by UID."""
        result = self.lunarcal("--ics", YEARS, "--only", "紀念日", *extra)
        self.assertEqual(result.returncode, 0, result.stderr)
        return {str(e["UID"]): e for e in icalendar.Calendar.from_ical(result.stdout).walk("VEVENT")}

    def assertOneLine(self, result, status, *words):
        self.assertEqual(result.returncode, status, result.stderr)
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        for word in words:
            self.assertIn(word, lines[0])

    def test_a_run_after_run(self):
        for entry in ("媽媽生日=2-3", "阿公忌日=7-15"):
            self.assertEqual(self.lunarcal("--add-anniversary", entry).returncode, 0)

        # The first run makes 農曆月曆 and writes the export's events, one object each.
        first = self.sync()
        self.assertEqual(first.returncode, 0, first.stderr)
        path = self.server.calendar_path()
        self.assertIsNotNone(path, "no calendar 農曆月曆 on the server")
        on_server = self.server.objects(path)
        expected = self.export()
        self.assertEqual(len(expected), 6)
        self.assertEqual(set(on_server), set(expected))
        for uid, (_, _, event) in on_server.items():
            self.assertEqual(essence(event), essence(expected[uid]), uid)

        # Someone else's event in the same calendar.
        foreign = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//someone//EN\r\nBEGIN:VEVENT\r\nUID:foreign-1@example.org\r\n"
                   "DTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20270310\r\nSUMMARY:牙醫\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        status, _, _ = self.server.request("PUT", path + "foreign.ics", foreign,
                                           {"Content-Type": "text/calendar", "If-None-Match": "*"})
        self.assertIn(status, (201, 204))

        # A second run writes nothing: every ETag stays.
        etags = {uid: etag for uid, (_, etag, _) in self.server.objects(path).items()}
        second = self.sync()
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertIn("0 new, 0 changed, 0 deleted, 6 unchanged", second.stdout)
        self.assertEqual({uid: etag for uid, (_, etag, _) in self.server.objects(path).items()}, etags)

        # The user renames one occurrence on the server.
        mother = sorted(uid for uid, e in expected.items() if str(e["SUMMARY"]) == "媽媽生日")
        href, etag, event = self.server.objects(path)[mother[0]]
        edited = self.server.request("GET", href)[2].decode().replace("SUMMARY:媽媽生日", "SUMMARY:媽媽七十大壽")
        status, _, _ = self.server.request("PUT", href, edited, {"Content-Type": "text/calendar", "If-Match": etag})
        self.assertIn(status, (201, 204))

        # One anniversary removed, a reminder asked for: the removed one's
        # events go, the others get their alarm, the edited one stays as edited.
        self.assertEqual(self.lunarcal("--remove-anniversary", "阿公忌日").returncode, 0)
        third = self.sync("--remind", "2")
        self.assertEqual(third.returncode, 0, third.stderr)
        self.assertIn("媽媽生日", third.stderr)
        self.assertIn("changed on the server", third.stderr)
        now = self.server.objects(path)
        wanted = self.export("--remind", "2")
        self.assertEqual(set(now), set(wanted) | {"foreign-1@example.org"})
        for uid in mother[1:]:
            self.assertEqual(essence(now[uid][2]), essence(wanted[uid]), uid)
        self.assertEqual(str(now[mother[0]][2]["SUMMARY"]), "媽媽七十大壽")
        self.assertEqual(str(now["foreign-1@example.org"][2]["SUMMARY"]), "牙醫")

        # Nothing new: nothing written, the edit not named again.
        etags = {uid: etag for uid, (_, etag, _) in now.items()}
        fourth = self.sync("--remind", "2")
        self.assertEqual(fourth.returncode, 0, fourth.stderr)
        self.assertEqual(fourth.stderr, "")
        self.assertEqual({uid: etag for uid, (_, etag, _) in self.server.objects(path).items()}, etags)

        # The record lost: ours are found again by their UIDs, nothing written.
        shutil.rmtree(os.path.join(self.folder, "state"))
        fifth = self.sync("--remind", "2")
        self.assertEqual(fifth.returncode, 0, fifth.stderr)
        self.assertEqual({uid: etag for uid, (_, etag, _) in self.server.objects(path).items()}, etags)

        # --caldav-remove: ours go; the edited one and the foreign one stay.
        removed = self.sync(command="--caldav-remove")
        self.assertEqual(removed.returncode, 0, removed.stderr)
        self.assertEqual(set(self.server.objects(path)), {mother[0], "foreign-1@example.org"})

    @unittest.skipUnless(SERVER == "radicale", "no server of either kind needed: run once")
    def test_dead_port(self):
        port = free_port()
        result = self.lunarcal("--caldav-sync", f"http://127.0.0.1:{port}/", YEARS)
        self.assertOneLine(result, 1, f"127.0.0.1:{port}", "refused")

    @unittest.skipUnless(SERVER == "radicale", "no server of either kind needed: run once")
    def test_no_answer(self):
        # A server that takes the connection and never answers: the time allowed
        # is shortened for the test.
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen()
        port = listener.getsockname()[1]
        held = []
        threading.Thread(target=lambda: held.append(listener.accept()[0]), daemon=True).start()
        try:
            result = self.lunarcal("--caldav-sync", f"http://127.0.0.1:{port}/", YEARS,
                                   env=dict(self.env, LUNARCAL_CALDAV_TIMEOUT_MS="300"))
            self.assertOneLine(result, 1, f"127.0.0.1:{port}", "did not answer")
        finally:
            for connection in held:
                connection.close()
            listener.close()

    @unittest.skipUnless(SERVER == "radicale", "no server of either kind needed: run once")
    def test_server_failing(self):
        # A server that answers every request with 503.
        class Failing(http.server.BaseHTTPRequestHandler):
            def handle_one_request(self):
                self.raw_requestline = self.rfile.readline(65537)
                if not self.parse_request():
                    return
                length = int(self.headers.get("Content-Length") or 0)
                self.rfile.read(length)
                self.send_response(503)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def log_message(self, *args):
                pass

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Failing)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            port = server.server_address[1]
            result = self.lunarcal("--caldav-sync", f"http://127.0.0.1:{port}/", YEARS)
            self.assertOneLine(result, 1, f"127.0.0.1:{port}", "503")
        finally:
            server.shutdown()
            server.server_close()

    @unittest.skipUnless(SERVER == "radicale" and shutil.which("openssl"), "openssl makes the test's certificate; run once")
    def test_untrusted_certificate(self):
        # https is checked against the system's certificates: a self-signed one is refused.
        key, cert = os.path.join(self.folder, "key.pem"), os.path.join(self.folder, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                        "-addext", "subjectAltName=IP:127.0.0.1", "-days", "1", "-keyout", key, "-out", cert],
                       check=True, capture_output=True)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen()
        port = listener.getsockname()[1]

        def serve():
            try:
                connection, _ = listener.accept()
                with context.wrap_socket(connection, server_side=True) as tls:
                    tls.recv(1024)
            except (OSError, ssl.SSLError):
                pass

        threading.Thread(target=serve, daemon=True).start()
        try:
            result = self.lunarcal("--caldav-sync", f"https://127.0.0.1:{port}/", YEARS)
            self.assertOneLine(result, 1, f"127.0.0.1:{port}")
            self.assertRegex(result.stderr, "(?i)certificate|SSL|TLS")
        finally:
            listener.close()

    @unittest.skipUnless(SERVER == "radicale", "no server of either kind needed: run once")
    def test_usage(self):
        for args in (["--caldav-sync", self.server.url, "--password", "x"], ["--caldav-sync", "http://example.org/"],
                     ["--caldav-sync", self.server.url, "--remind", "400"], ["--caldav-sync", self.server.url, "2101"],
                     ["--caldav-sync", self.server.url, "--only", "農民曆"]):
            self.assertOneLine(self.lunarcal(*args), 2)
        # The helper refuses on its own what lunarcal refuses before starting it.
        helper = os.path.join(os.path.dirname(LUNARCAL), "libexec", "lunar-calendar", "lunarcal-caldav")
        result = subprocess.run([helper, "--caldav-sync", self.server.url, "--only", "農民曆"], capture_output=True,
                                text=True, timeout=60, env=self.env)
        self.assertOneLine(result, 2, "農民曆")

    @unittest.skipUnless(SERVER == "radicale" and shutil.which("dbus-run-session") and
                         shutil.which("gnome-keyring-daemon"), "a password and a keyring (gnome-keyring)")
    def test_login_keyring_logout(self):
        # A keyring of its own on a session bus of its own; the password given
        # on standard input as from a pipe (on a terminal it is asked without echo).
        home = os.path.join(self.folder, "keyring-home")
        config = os.path.join(self.folder, "keyring-config")
        script = (
            'eval "$(printf unlock | gnome-keyring-daemon --unlock --components=secrets)" >/dev/null\n'
            'echo wrong | "$SYNC" --caldav-login "$URL" --user alice 2>&1; echo "status $?"\n'
            'test -e "$XDG_CONFIG_HOME/lunar-calendar/caldav" && echo "stored after a wrong password"\n'
            'printf "%s\\n" "$PASSWORD" | "$SYNC" --caldav-login "$URL" --user alice >/dev/null; echo "status $?"\n'
            'grep -c "$PASSWORD" "$XDG_CONFIG_HOME/lunar-calendar/caldav"\n'
            '"$SYNC" --caldav-sync 2027 >/dev/null; echo "status $?"\n'
            '"$SYNC" --caldav-logout >/dev/null; echo "status $?"\n'
            '"$SYNC" --caldav-sync 2027 2>/dev/null; echo "status $?"\n')
        env = dict(self.env, HOME=home, XDG_CONFIG_HOME=config, SYNC=SYNC, URL=self.server.url, PASSWORD=PASSWORD)
        os.makedirs(home)
        result = subprocess.run(["dbus-run-session", "--", "sh", "-c", script], capture_output=True, text=True,
                                timeout=60, env=env)
        self.assertEqual(result.stdout.splitlines(),
                         [f"lunarcal: wrong user name or password for alice at {self.server.url}", "status 1",
                          "status 0", "0", "status 0", "status 0", "status 2"], result.stderr)

    @unittest.skipUnless(SERVER == "radicale", "Xandikos asks for no password")
    def test_wrong_password(self):
        result = self.lunarcal("--caldav-sync", self.server.url, YEARS, "--user", USER, "--password-command", "echo wrong")
        self.assertOneLine(result, 1, "wrong user name or password", USER)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
