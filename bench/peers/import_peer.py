#!/usr/bin/env python3
"""The import peer: a plain Python reader of MEDLINE, RIS, comma and tab files with SQLite inserts.

Each file is read record by record and stored in a new SQLite database holding what our
database's indexes hold (the tables and indexes of database_bench's SQLite side: the record
ID, workform, first author, title, journal, year and duplicate key indexed; authors with
editors, keywords and the first four letters of every word of authors, editors, title,
journal and keywords in tables of their own, each indexed by term and record number), in one
transaction, with the same 48 MB page cache. Prints seconds per file, reading and storing together.

Run: QX_BENCH_KEEP_INPUT=/tmp/qx-import build/bench/tagged_import_bench 100000,
     QX_BENCH_KEEP_INPUT=/tmp/qx-import build/bench/delimited_bench 100000, then
     python3 bench/peers/import_peer.py /tmp/qx-import
Files missing from the folder are passed over.
"""
import csv
import os
import re
import sqlite3
import sys
import time

SCHEMA = """
CREATE TABLE records(n INTEGER PRIMARY KEY, recid TEXT, workform INT, first_author TEXT,
  authors TEXT, editors TEXT, title TEXT, journal TEXT, year TEXT, abstract TEXT, keywords TEXT,
  dupkey TEXT);
CREATE TABLE authors(n INT, name TEXT);
CREATE TABLE keywords(n INT, word TEXT);
CREATE TABLE prefixes(n INT, prefix TEXT);
CREATE INDEX r_recid ON records(recid);
CREATE INDEX r_sort1 ON records(first_author, title, year);
CREATE INDEX r_title ON records(title); CREATE INDEX r_journal ON records(journal);
CREATE INDEX r_year ON records(year); CREATE INDEX r_workform ON records(workform);
CREATE INDEX r_dupkey ON records(dupkey);
CREATE INDEX a_name ON authors(name, n); CREATE INDEX k_word ON keywords(word, n);
CREATE INDEX p_prefix ON prefixes(prefix, n);
"""
WORD = re.compile(r"\w+")
RIS_TYPES = {"JOUR": 0, "BOOK": 1, "CHAP": 2, "THES": 3, "RPRT": 4, "ELEC": 5}


def medline_records(path):
    """Dicts of tag -> list of values; values continued on lines indented by six blanks."""
    record, tag = {}, None
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if not line:
                if record:
                    yield record
                record, tag = {}, None
            elif line.startswith("      ") and tag:
                record[tag][-1] += " " + line.strip()
            elif len(line) > 5 and line[4] == "-":
                tag = line[:4].strip()
                record.setdefault(tag, []).append(line[6:])
    if record:
        yield record


def ris_records(path):
    record = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if len(line) < 5 or line[2:5] != "  -":
                continue
            tag, value = line[:2], line[6:]
            if tag == "ER":
                yield record
                record = {}
            else:
                record.setdefault(tag, []).append(value)


def delimited_records(dialect):
    """Rows of the delimited benchmark's export: the workform letter, the record number, then
    one column per field in field order."""
    def read(path):
        with open(path, encoding="utf-8-sig", newline="") as lines:
            yield from csv.reader(lines, dialect)
    return read


class TabDialect(csv.Dialect):
    delimiter, quotechar, quoting = "\t", None, csv.QUOTE_NONE
    lineterminator, skipinitialspace, strict = "\n", False, False


def first(record, *tags):
    for tag in tags:
        if record.get(tag):
            return record[tag][0]
    return ""


def from_medline(r):
    return dict(recid=first(r, "PMID"), workform=0, authors=r.get("FAU", []), editors=[],
                title=first(r, "TI"), journal=first(r, "JT", "TA"), year=first(r, "DP")[:4],
                abstract=first(r, "AB"), keywords=r.get("MH", []))


def from_ris(r):
    return dict(recid="", workform=RIS_TYPES.get(first(r, "TY"), 0), authors=r.get("AU", []),
                editors=r.get("A2", []), title=first(r, "TI"), journal=first(r, "T2"),
                year=first(r, "PY")[:4], abstract=first(r, "AB"), keywords=r.get("KW", []))


def from_delimited(row):
    def field(number):
        return row[number + 1] if number + 1 < len(row) else ""
    authors = [name for name in field(1).split("\r") if name]
    return dict(recid="", workform=ord(row[0][:1] or "A") - ord("A"), authors=authors,
                editors=[], title=field(4), journal=field(9), year=field(20)[:4],
                abstract=field(38), keywords=[])


def store(db, n, ref):
    authors, keywords = "\r\n".join(ref["authors"]), "\r\n".join(ref["keywords"])
    editors = "\r\n".join(ref["editors"])
    # As ours: last names of the authors, the title's start and the year.
    dupkey = "".join(a.split(",")[0].lower() + " " for a in ref["authors"])
    dupkey += "|" + ref["title"][:40].lower() + "|" + ref["year"]
    db.execute("INSERT INTO records VALUES(?,?,?,?,?,?,?,?,?,?,?,?)",
               (n, ref["recid"], ref["workform"], ref["authors"][0] if ref["authors"] else "",
                authors, editors, ref["title"], ref["journal"], ref["year"], ref["abstract"],
                keywords, dupkey))
    names = set(ref["authors"]) | set(ref["editors"])
    db.executemany("INSERT INTO authors VALUES(?,?)", [(n, name) for name in names])
    db.executemany("INSERT INTO keywords VALUES(?,?)", [(n, word) for word in ref["keywords"]])
    prefixes = set()
    for text in (authors, editors, ref["title"], ref["journal"], keywords):
        prefixes.update(word[:4].upper() for word in WORD.findall(text))
    db.executemany("INSERT INTO prefixes VALUES(?,?)", [(n, p) for p in prefixes])


def run(name, path, records, convert, folder):
    if not os.path.exists(path):
        return
    target = os.path.join(folder, name + ".sqlite")
    if os.path.exists(target):
        os.remove(target)
    start = time.monotonic()
    db = sqlite3.connect(target, isolation_level=None)
    db.execute("PRAGMA cache_size = -%d" % (48 << 10))
    db.executescript(SCHEMA)
    db.execute("BEGIN")
    count = 0
    for count, record in enumerate(records(path), 1):
        store(db, count - 1, convert(record))
    db.execute("COMMIT")
    db.close()
    seconds = time.monotonic() - start
    os.remove(target)
    print("%-8s %7d records  %6.2f s  (%8.0f records/s)" % (name, count, seconds, count / seconds))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: import_peer.py FOLDER (holding medline.nbib, ris.ris, comma.txt, tab.txt)")
    folder = sys.argv[1]
    run("MEDLINE", os.path.join(folder, "medline.nbib"), medline_records, from_medline, folder)
    run("RIS", os.path.join(folder, "ris.ris"), ris_records, from_ris, folder)
    run("Comma", os.path.join(folder, "comma.txt"), delimited_records("excel"), from_delimited,
        folder)
    run("Tab", os.path.join(folder, "tab.txt"), delimited_records(TabDialect), from_delimited,
        folder)


if __name__ == "__main__":
    main()
