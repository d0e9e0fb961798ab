#!/usr/bin/env python3
# check_help.py CHM TOPICS_TOOL: reads the compiled help file back and checks that it is the file the program
# opens, holds the topic it opens, every anchor either sheet can ask for exactly once, every picture and page
# the topic refers to, and contents whose entries lead to the topic's sections. The names come from the program (TOPICS_TOOL prints them). The file is unpacked with
# chmlib's extract_chmLib (Debian's libchm-bin). One line per fault; exit 1 on any.
import html
import html.parser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse


class Topic(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.anchors = []  # every id and every <a name>, as often as they appear
        self.references = []  # local pictures, style sheets and links

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if attrs.get("id"):
            self.anchors.append(attrs["id"])
        if tag == "a" and attrs.get("name"):
            self.anchors.append(attrs["name"])
        for name in ("src", "href"):
            target = attrs.get(name)
            if target and not urllib.parse.urlparse(target).scheme and not target.startswith("#"):
                self.references.append(urllib.parse.unquote(target.split("#")[0]))


def main(chm, tool):
    faults = []
    wanted = {"anchor": []}
    for line in subprocess.run([tool], check=True, capture_output=True, text=True).stdout.splitlines():
        kind, _, value = line.partition(" ")
        wanted.setdefault(kind, [])
        wanted[kind].append(value)
    file_name, topic_name = wanted["file"][0], wanted["topic"][0]
    if os.path.basename(chm) != file_name:
        faults.append(f"the help file is {os.path.basename(chm)}, the program opens {file_name}")
    if not os.path.isfile(chm):
        return [f"no help file {chm} (chmcmd missing? scripts/setup installs fp-utils)"]
    with open(chm, "rb") as f:
        if f.read(4) != b"ITSF":
            return [f"{chm} is not in the HTML Help format"]
    extract = shutil.which("extract_chmLib")
    if not extract:
        return ["extract_chmLib is missing (scripts/setup installs libchm-bin)"]
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([extract, chm, out], check=True, capture_output=True)
        topic_path = os.path.join(out, topic_name)
        if not os.path.isfile(topic_path):
            listing = sorted(os.path.relpath(os.path.join(d, n), out) for d, _, ns in os.walk(out) for n in ns)
            return [f"no topic \"{topic_name}\" in the help file; it holds {listing}"]
        topic = Topic()
        with open(topic_path, encoding="utf-8") as f:
            topic.feed(f.read())
        if not wanted["anchor"]:
            faults.append("the program names no anchor")
        for anchor in wanted["anchor"]:
            count = topic.anchors.count(anchor)
            if count != 1:
                faults.append(f"anchor \"{anchor}\" is in the topic {count} times, not once")
        for reference in sorted(set(topic.references)):
            if not os.path.isfile(os.path.join(out, reference)):
                faults.append(f"the topic refers to \"{reference}\", which the help file lacks")
        contents = [n for n in os.listdir(out) if n.lower().endswith(".hhc")]
        if not contents:
            faults.append("the help file has no contents")
        for name in contents:
            with open(os.path.join(out, name), encoding="utf-8") as f:
                for local in re.findall(r'<param name="Local" value="([^"]*)">', f.read()):
                    page, _, anchor = html.unescape(local).partition("#")
                    if page != topic_name or (anchor and anchor not in topic.anchors):
                        faults.append(f"the contents entry \"{local}\" leads nowhere in the topic")
    return faults


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: check_help.py CHM TOPICS_TOOL")
    faults = main(sys.argv[1], sys.argv[2])
    for fault in faults:
        print(f"help: {fault}")
    print("help: the topic and every anchor the program asks for are in the help file" if not faults else
          f"help: {len(faults)} fault(s)")
    sys.exit(1 if faults else 0)
