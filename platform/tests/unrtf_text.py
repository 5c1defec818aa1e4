#!/usr/bin/env python3
"""Prints, as UTF-8, the text that unrtf (an RTF reader no one here wrote) finds in an RTF file.

unrtf's HTML output is used because its plain-text output cannot show characters outside
Latin-1; the HTML is reduced to its text with line breaks for <br> and paragraph ends.

With --cells, only the tables are printed: a line a row, its cells' texts joined by "|"."""
import html.parser
import subprocess
import sys


class Text(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.out = []
        self.body = False

    def handle_starttag(self, tag, attrs):
        if tag == "body":
            self.body = True
        elif tag in ("br", "p") and self.body:
            self.out.append("\n")

    def handle_endtag(self, tag):
        if tag == "body":
            self.body = False

    def handle_data(self, data):
        if self.body:
            self.out.append(data)


class Cells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows = []
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag == "td" and self.rows:
            self.cell = []
        elif tag in ("br", "p") and self.cell is not None:
            self.cell.append(" ")

    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None:
            self.rows[-1].append(" ".join("".join(self.cell).split()))
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell.append(data)

    def text(self):
        # unrtf opens a row of nothing after the last one
        return "".join("|".join(row) + "\n" for row in self.rows if any(row))


cells = sys.argv[1] == "--cells"
html_text = subprocess.run(["unrtf", "--html", sys.argv[-1]], check=True, capture_output=True).stdout
if cells:
    table = Cells()
    table.feed(html_text.decode("utf-8", "replace"))
    sys.stdout.buffer.write(table.text().encode("utf-8"))
    sys.exit(0)
reader = Text()
reader.feed(html_text.decode("utf-8", "replace"))
sys.stdout.buffer.write("".join(reader.out).encode("utf-8"))
