#!/usr/bin/env python3
"""Tests of check_layers.py on small source trees of its own making."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parent / "check_layers.py"


def check(files: dict) -> subprocess.CompletedProcess:
    with tempfile.TemporaryDirectory() as src:
        for name, text in files.items():
            path = pathlib.Path(src, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        return subprocess.run([sys.executable, str(CHECK), src], capture_output=True, text=True)


class ClientTexts(unittest.TestCase):
    def test_a_client_class_or_label_outside_client_fails(self):
        for literal in ['"_aol_tree"', '"RICHCNTL"', '"Subject:"', '"Mem&bers"',
                        '"america Online"', '"Set Preferences\\tCtrl+="']:
            with self.subTest(literal=literal):
                result = check({"server/a.cc": f"auto x = {literal};\n"})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn("server/a.cc:1:", result.stdout)

    def test_client_and_sim_may_name_them(self):
        for layer in ["client", "sim"]:
            with self.subTest(layer=layer):
                result = check({f"{layer}/a.cc": 'auto x = "_AOL_TREE"; auto y = "Forward";\n'})
                self.assertEqual(result.returncode, 0, result.stdout)

    def test_comments_texts_that_hold_a_label_and_other_spellings_pass(self):
        result = check({"server/a.cc": '// the "Forward" button\n/* "Subject:" */\n'
                                       'auto a = "Forward thinking"; auto b = "forward";\n'
                                       "auto c = '\"'; auto d = \"say \\\"OK\\\"\";\n"})
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_an_exemption_covers_only_its_file_and_texts(self):
        result = check({"server/menu_form.cc": 'auto a = "&Mail"; auto b = "New Mail";\n',
                        "platform/win32/library.cc": 'auto a = "AOL Frame25";\n',
                        "server/other.cc": 'auto a = "&Mail";\n'})
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertEqual(result.stdout.count("only client/"), 1, result.stdout)
        self.assertIn("server/other.cc:1:", result.stdout)


if __name__ == "__main__":
    unittest.main()
