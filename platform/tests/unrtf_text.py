#!/usr/bin/env python3
"""Prints, as UTF-8, the text that unrtf (an RTF reader no one here wrote) finds in an RTF file.

unrtf's HTML output is used because its plain-text output cannot show characters outside
Latin-1; the HTML is reduced to its text with line breaks for <br> and paragraph ends."""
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


html_text = subprocess.run(["unrtf", "--html", sys.argv[1]], check=True, capture_output=True).stdout
reader = Text()
reader.feed(html_text.decode("utf-8", "replace"))
sys.stdout.buffer.write("".join(reader.out).encode("utf-8"))
