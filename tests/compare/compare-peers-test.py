#!/usr/bin/env python3
"""Tests of scripts/compare-peers: the rules by which it holds xqv's values to
the peers' (each a table of cases), and whole runs on the bundled sample and
its qpdf copies, once as xqv answers and once through a wrapper that changes
one of xqv's answers, which the summary must name with its example.

Usage: compare-peers-test.py BUILD_DIR (the folder holding xqv)."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from importlib.machinery import SourceFileLoader

PROJECT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(PROJECT, "scripts", "compare-peers")
SAMPLE = os.path.join(PROJECT, "samples", "sample.pdf")
BUILD = None

peers = SourceFileLoader("compare_peers", SCRIPT).load_module()


class Rules(unittest.TestCase):
    def test_numbers_as_the_plugins_32_bit_types_hold_them(self):
        cases = [
            # xqv's type, xqv's value, qpdf's value, agree
            ("integer", 612, 612, True),
            ("integer", 612, 613, False),
            ("integer", 2147483647, 2147483647, True),
            ("integer", -2147483648, -2147483649, True),  # past 32 bits: the nearest single
            ("integer", 4294967296, 4294967297, True),
            ("integer", 9436860416, 9436860883, True),
            ("integer", 9436870656, 9436860883, False),  # ten steps of a single away
            ("real", 0.1, 0.1000, True),
            ("real", 0.1, 0.10001, False),
            ("real", 3.4028234663852886e38, 1e39, False),  # past single range
            ("real", -0.0, 0.0, True),
        ]
        for kind, mine, theirs, agree in cases:
            with self.subTest(kind=kind, xqv=mine, qpdf=theirs):
                self.assertEqual(peers.same_number(kind, mine, theirs), agree)

    def test_strings_as_text_or_as_bytes(self):
        cases = [
            ({"text": "caf\u00e9", "hex": "636166e9"}, "u:caf\u00e9", True),
            ({"text": "", "hex": "feff"}, "u:", True),
            ({"text": None, "hex": "feff"}, "u:", False),  # a mark alone is the empty text, not none
            ({"text": "<feff>", "hex": "feff"}, "u:", False),
            ({"text": "A", "hex": "fffe4100"}, "u:A", True),
            ({"text": None, "hex": "00ff"}, "b:00FF", True),
            ({"text": None, "hex": "00ff"}, "b:00fe", False),
        ]
        for mine, theirs, agree in cases:
            with self.subTest(xqv=mine, qpdf=theirs):
                self.assertEqual(peers.same_string(mine, theirs), agree)

    def test_names_as_xqv_writes_them(self):
        # qpdf writes a name as its text, or with "n:" in PDF syntax; xqv
        # gives each byte that is not UTF-8 as its Latin-1 character.
        raw_bytes = b'"/Im\x92"'.decode("utf-8", "xqv-latin1")
        cases = [
            ("/Type", "Type"),
            ("n:/caf#e9", "caf\u00e9"),
            ("n:/a#20b", "a b"),
            ("n:/caf#c3#a9", "caf\u00e9"),
            ("n:/stray#zz", "stray#zz"),
            (json.loads(raw_bytes), "Im\u0092"),
        ]
        for raw, text in cases:
            with self.subTest(raw=raw):
                self.assertEqual(peers.name_text(raw), text)

    def test_qpdf_json_with_reals_ending_in_a_point(self):
        cases = [
            ('[0., -0., 1.5]', [0.0, -0.0, 1.5]),
            ('{"/A": 12.}', {"/A": 12.0}),
            (r'["u:5. x", "a\" 3. ", 7.]', ["u:5. x", 'a" 3. ', 7.0]),  # strings stay as they are
        ]
        for text, value in cases:
            with self.subTest(text=text):
                self.assertEqual(peers.qpdf_json(text), value)

    def test_one_bit_rows_that_differ_only_past_the_last_column(self):
        cases = [
            # columns, xqv's rows, the peer's, only padding differs
            (4, b"\xf0\xf0", b"\xff\xff", True),
            (4, b"\xf0\xf0", b"\xe0\xff", False),
            (12, b"\xaa\xa0\x55\x50", b"\xaa\xaf\x55\x5f", True),
            (12, b"\xaa\xa0\x55\x50", b"\xab\xaf\x55\x5f", False),
            (8, b"\x00", b"\x01", False),  # no padding at all
            (4, b"\xf0", b"\xf0\xf0", False),
        ]
        for columns, mine, theirs, agree in cases:
            with self.subTest(columns=columns, xqv=mine, peer=theirs):
                self.assertEqual(peers.same_but_padding(mine, theirs, columns), agree)

    def test_paths_resolve_through_references(self):
        objects = peers.Qpdf({"qpdf": [{}, {
            "trailer": {"value": {"/Root": "1 0 R", "/ID": ["b:00", "b:01"]}},
            "obj:1 0 R": {"value": {"/Pages": "2 0 R", "/a/b": {"/c~d": "3 0 R"}, "n:/caf#e9": 5}},
            "obj:2 0 R": {"value": {"/Kids": ["3 0 R", {"/Type": "/Page"}]}},
            "obj:3 0 R": {"stream": {"dict": {"/Length": "4 0 R", "/Sub": "2 0 R"}}},
            "obj:4 0 R": {"value": 7},
        }]})
        cases = [
            ("/Catalog", "1 0"),
            ("/Catalog/Pages", "2 0"),
            ("/Catalog/Pages/Kids/0", "3 0"),
            ("/Catalog/Pages/Kids/1", None),  # direct: no object of its own
            ("/Catalog/Pages/Kids/0/Sub", "2 0"),  # a stream's entries continue its path
            ("/Catalog/a~1b/c~0d", "3 0"),
            ("/Catalog/caf\u00e9", None),
            ("/ID/1", None),
        ]
        for path, ident in cases:
            with self.subTest(path=path):
                self.assertEqual(objects.resolve(path)[1], ident)
        self.assertEqual(objects.resolve("/Catalog/Pages/Kids/0/Length")[0], 7)
        for path in ("/Catalog/Nothing", "/Catalog/Pages/Kids/2", "/Catalog/Pages/Kids/x"):
            with self.subTest(path=path):
                with self.assertRaises((KeyError, IndexError, ValueError)):
                    objects.resolve(path)

    def test_image_tables_of_both_tools(self):
        header = "page   num  type   width height color comp bpc  enc interp  object ID x-ppi y-ppi size ratio\n" \
                 + "-" * 92 + "\n"
        cases = [
            ("   2     0 image      64    48  rgb     3   8  image  no        11  0    12    12 9216B 100%",
             ["2", "0", "image", "64", "48", "rgb", "3", "8", "image", "no", "11 0", "12", "12", "9216B", "100%"]),
            ("   1     3 smask     8     8  gray    1   8  image  no    my image   72    72   64B  100%",
             ["1", "3", "smask", "8", "8", "gray", "1", "8", "image", "no", "my image", "72", "72", "64B", "100%"]),
        ]
        for row, fields in cases:
            with self.subTest(row=row):
                self.assertEqual(peers.FileCheck.table(header + row + "\n"), [fields])


def compare(build, work, *files, copies=True):
    argv = [sys.executable, SCRIPT, "--build", build, "--work", work, "--jobs", "2", "--files", *files]
    if not copies:
        argv.append("--no-copies")
    done = subprocess.run(argv, capture_output=True, text=True, timeout=600)
    return done.returncode, done.stdout + done.stderr


class WholeRuns(unittest.TestCase):
    def setUp(self):
        for tool in ("qpdf", "pdfimages", "pdfinfo", "pdftocairo", "mutool"):
            if shutil.which(tool) is None:
                self.skipTest("%s is not installed" % tool)
        self.work = tempfile.mkdtemp(prefix="compare-peers-test-")
        self.addCleanup(shutil.rmtree, self.work)

    def test_sample_and_its_copies_agree_everywhere(self):
        rc, out = compare(BUILD, os.path.join(self.work, "w"), SAMPLE)
        self.assertEqual(rc, 0, out)
        self.assertIn("compare-peers: 5 files (1 given, 4 copies)", out)
        self.assertIn("== disagreements: 0 classes", out)
        # Every kind of value compared, on every copy (the encrypted ones
        # with their own password).
        for kind, n in (("tree nodes", 5 * 80), ("streams vs qpdf", 5 * 5), ("image rows", 5),
                        ("page sizes drawn", 5), ("info values", 5 * 30)):
            with self.subTest(kind=kind):
                line = next(l for l in out.splitlines() if l.startswith(kind + ":"))
                agreed, compared = (int(w) for w in line.split()[-4:-1:2])
                self.assertEqual(agreed, compared, line)
                self.assertGreaterEqual(compared, n, line)
        copies = sorted(os.listdir(os.path.join(self.work, "w", "copies")))
        self.assertEqual([c.rsplit(".", 2)[1] for c in copies], ["aes256", "linear", "objstm", "rc4"])
        # Made once: a second run takes them from the cache.
        stamp = os.path.getmtime(os.path.join(self.work, "w", "copies", copies[0]))
        rc, out = compare(BUILD, os.path.join(self.work, "w"), SAMPLE)
        self.assertEqual(rc, 0, out)
        self.assertEqual(os.path.getmtime(os.path.join(self.work, "w", "copies", copies[0])), stamp)

    def test_answers_that_differ_are_named_with_their_example(self):
        real = os.path.join(os.path.abspath(BUILD), "xqv")
        fake = os.path.join(self.work, "fake")
        os.mkdir(fake)
        cases = [
            # what the wrapper changes in one command's output, the class named
            ("info", 's/"pageCount": 4/"pageCount": 5/', "info: page count", '"xqv": "5", "pdfinfo": "4"'),
            ("info", 's/"Title": "xqv sample"/"Title": "xqv"/', "info: Title", '"xqv": "xqv", "pdfinfo": "xqv sample"'),
            ("tree", 's/"value": 612/"value": 611/', "tree: integer value", '"qpdf": "612"'),
            ("tree", 's/"value": "Catalog"}/"value": "Catalogue"}/', "tree: name text", '"xqv": "Catalogue"'),
            ("images", 's/ 9216B / 9215B /', "images: column size", '"pdfimages": "2 0 image 64 48 rgb 3 8 image no 11 0 12 12 9216B 100%"'),
        ]
        for command, edit, klass, example in cases:
            with self.subTest(klass=klass):
                with open(os.path.join(fake, "xqv"), "w") as w:
                    w.write('#!/usr/bin/env bash\nset -o pipefail\n'
                            'if [ "$2" = %s ]; then "%s" "$@" | sed \'%s\'; else exec "%s" "$@"; fi\n'
                            % (command, real, edit, real))
                os.chmod(os.path.join(fake, "xqv"), 0o755)
                rc, out = compare(fake, os.path.join(self.work, "w"), SAMPLE, copies=False)
                self.assertEqual(rc, 0, out)
                lines = out.splitlines()
                at = next((i for i, l in enumerate(lines) if (klass + " (in ") in l), None)
                self.assertIsNotNone(at, out)
                self.assertIn(example, lines[at + 1])
                self.assertIn('"file": "%s"' % SAMPLE, lines[at + 1])


if __name__ == "__main__":
    BUILD = sys.argv.pop(1)
    unittest.main()
