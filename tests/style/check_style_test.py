"""scripts/check-style on small trees: each case a CONTRIBUTING.md column
rule and one source file, and whether the check passes them."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-style"
RULE = "C++20, two spaces, lines up to {} columns, braces on the line they open.\n"


def run_check(columns, path, text, companion=True):
    # Inside a folder named "build", as a clone may be: only the tree's own
    # build folders are passed over.
    with tempfile.TemporaryDirectory() as root:
        tree = pathlib.Path(root) / "build" / "horoskop"
        tree.mkdir(parents=True)
        (tree / "CONTRIBUTING.md").write_text(RULE.format(columns) if columns else "No rule here.\n", encoding="utf-8")
        for folder in ("src", "tools", "tests", "bench", "fuzz"):
            (tree / folder).mkdir()
        (tree / path).parent.mkdir(parents=True, exist_ok=True)
        (tree / path).write_text(text, encoding="utf-8")
        if companion:  # a file without a fault, so that there is C++ to check
            (tree / "src" / "clean.cpp").write_text("int clean = 0;\n", encoding="utf-8")
        return subprocess.run([sys.executable, str(CHECK), str(tree)], capture_output=True, text=True)


CASES = [
    # name, columns, file, text, passes
    ("a line of the limit", 120, "src/a/a.cpp", "x" * 120 + "\n", True),
    ("a line one over", 120, "src/a/a.cpp", "x" * 121 + "\n", False),
    ("umlauts count as one column", 120, "tools/a.cpp", "ä" * 120 + "\n", True),
    ("the limit is the rule's own", 80, "tests/a_test.cpp", "x" * 81 + "\n", False),
    ("a header too", 120, "bench/a.h", "// " + "x" * 118 + "\n", False),
    ("an unchecked kind of file", 120, "tests/a.txt", "x" * 200 + "\n", True),
    ("own header, angle, quotes", 120, "src/a/b.cpp",
     '#include "a/b.h"\n\n#include <map>\n#include <string>\n\n#include "a/c.h"\n#include "d/e.h"\n', True),
    ("an unsorted group", 120, "src/a/b.cpp", '#include "a/b.h"\n\n#include <string>\n#include <map>\n', False),
    ("unsorted in quotes", 120, "fuzz/f.cpp", '#include <map>\n\n#include "z/z.h"\n#include "a/a.h"\n', False),
    ("angle brackets after quotes", 120, "src/a/b.cpp",
     '#include "a/b.h"\n\n#include "a/c.h"\n\n#include <map>\n', False),
    ("a group of both kinds", 120, "src/a/b.h", '#pragma once\n#include <map>\n#include "a/c.h"\n', False),
    ("a header's first include is no own header", 120, "src/a/b.h",
     '#pragma once\n\n#include "a/c.h"\n\n#include <map>\n', False),
    ("no column rule to read", None, "src/a/a.cpp", "x\n", False),
    ("a build folder's files are not the tree's", 120, "tests/web/node_modules/a.h", "x" * 200 + "\n", True),
]


class CheckStyle(unittest.TestCase):
    def test_cases(self):
        for name, columns, path, text, passes in CASES:
            with self.subTest(name):
                result = run_check(columns, path, text)
                self.assertEqual(result.returncode == 0, passes, result.stdout + result.stderr)
                if not passes and columns:
                    self.assertIn(path, result.stdout)

    def test_a_tree_without_sources_is_no_pass(self):
        result = run_check(120, "src/a/notes.md", "x\n", companion=False)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("nothing was checked", result.stderr)


if __name__ == "__main__":
    unittest.main()
