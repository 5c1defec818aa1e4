#!/usr/bin/env python3
"""Writes the seed files of the label-file reader's fuzz corpus (dbfile-corpus/): keyless
label files made with Python's own sqlite3 module, some whole, some damaged."""
import os
import sqlite3
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dbfile-corpus")
COMMON = ["FIELDNUMBER", "ORGAUTOID", "NAME", "XPOS", "YPOS", "WIDTH", "HEIGHT", "ROTATION", "LOCKED",
          "DISABLEPRINTING", "PREPRINTED", "SKIPDISPLAY", "ONBACKSIDE", "DRIVERID", "COMMENT"]
TEXT = {"NAME", "DRIVERID", "COMMENT"}


def schema(db, version="1.01", columns=COMMON):
    cols = ", ".join(f"{c} {'TEXT' if c in TEXT else 'INTEGER'} NOT NULL DEFAULT {chr(39)*2 if c in TEXT else 0}"
                     for c in columns)
    db.executescript(f"""
      CREATE TABLE DESCRIPTION (SETTING TEXT NOT NULL DEFAULT '', VALUE TEXT NOT NULL DEFAULT '', PRIMARY KEY (SETTING));
      INSERT INTO DESCRIPTION VALUES ('FILEVERSION', '{version}'), ('PROGRAMVERSION', 'seed');
      CREATE TABLE VERSIONS (LABELVERSION INTEGER NOT NULL DEFAULT 0, DATETIME TEXT NOT NULL DEFAULT '',
        WHO TEXT NOT NULL DEFAULT '', RELEASETIME TEXT NOT NULL DEFAULT '', REMARKS TEXT NOT NULL DEFAULT '',
        PRIMARY KEY (LABELVERSION));
      CREATE TABLE BINARYDATA (FIELDID INTEGER PRIMARY KEY, DATAINFO TEXT NOT NULL DEFAULT '',
        DATASIZE INTEGER NOT NULL DEFAULT 0, DATA BLOB NOT NULL DEFAULT '');
      CREATE TABLE LABEL (LABELPROPERTY TEXT NOT NULL DEFAULT '', LABELVALUE TEXT NOT NULL DEFAULT '',
        LABELVERSION INTEGER NOT NULL DEFAULT 0);
      CREATE TABLE FIELDS (AUTOID INTEGER PRIMARY KEY AUTOINCREMENT, TYPE TEXT NOT NULL DEFAULT '',
        LABELVERSION INTEGER NOT NULL DEFAULT 0, {cols});
      CREATE TABLE FIELDSEXTRA (FIELDAUTOID INTEGER NOT NULL DEFAULT 0, FIELDPROPERTY TEXT NOT NULL DEFAULT '',
        FIELDVALUE TEXT NOT NULL DEFAULT '');
      CREATE TABLE VARIABLES (NAME TEXT NOT NULL DEFAULT '', TYPE TEXT NOT NULL DEFAULT '',
        SETTINGS TEXT NOT NULL DEFAULT '', PRIMARY KEY (NAME));
      CREATE TABLE VARIOUS (PROPERTY TEXT NOT NULL DEFAULT '', VALUE TEXT NOT NULL DEFAULT '', PRIMARY KEY (PROPERTY));
    """)


def label(db, version=0):
    db.execute("INSERT INTO VERSIONS (LABELVERSION, DATETIME) VALUES (?, '2024-01-01 00:00:00:000')", (version,))
    db.executemany("INSERT INTO LABEL VALUES (?, ?, ?)",
                   [("PRINTERNAME", '"P"', version), ("WIDTH", "1000", version), ("HEIGHT", "500", version)])
    db.execute("INSERT INTO FIELDS (TYPE, LABELVERSION, NAME) VALUES ('GRAPHIC', ?, '\"G\"')", (version,))
    auto = db.execute("SELECT MAX(AUTOID) FROM FIELDS").fetchone()[0]
    db.execute("INSERT INTO FIELDSEXTRA VALUES (?, 'BITS', '<Bitmap,4>')", (auto,))
    db.execute("INSERT INTO FIELDSEXTRA VALUES (?, 'CONTENT', '\"x\"')", (auto,))
    db.execute("INSERT INTO BINARYDATA VALUES (?, 'Bitmap', 4, X'01020304')", (auto,))
    db.execute("INSERT OR REPLACE INTO VARIABLES VALUES ('Lot', 'FIXEDTEXT', '{\"FixedText\":\"a\",\"Global\":false}')")
    db.execute("INSERT OR REPLACE INTO VARIOUS VALUES ('PRINTERCONFIG', '{}')")
    return auto


def write(name, build, cut=None):
    path = os.path.join(OUT, name)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size=512")
    build(db)
    db.commit()
    db.close()
    if cut:
        data = open(path, "rb").read()
        open(path, "wb").write(data[: len(data) // cut])


def main():
    os.makedirs(OUT, exist_ok=True)
    write("whole", lambda db: (schema(db), label(db)))
    write("two-versions", lambda db: (schema(db), label(db, 0), label(db, 5),
                                      db.execute("UPDATE VERSIONS SET RELEASETIME='x' WHERE LABELVERSION=0")))
    write("version-100", lambda db: (schema(db, "1.00", COMMON[:-2]), label(db)))
    write("version-099", lambda db: (schema(db, "0.99"), label(db)))
    write("huge-datasize", lambda db: (schema(db), label(db), db.execute("UPDATE BINARYDATA SET DATASIZE=4000000000")))
    write("huge-reference", lambda db: (schema(db), label(db), db.execute(
        "UPDATE FIELDSEXTRA SET FIELDVALUE='<Bitmap,2147483647>' WHERE FIELDPROPERTY='BITS'")))
    write("bad-reference", lambda db: (schema(db), label(db), db.execute(
        "UPDATE FIELDSEXTRA SET FIELDVALUE='<Bitmap,4,deadbeef>' WHERE FIELDPROPERTY='BITS'")))
    write("blob-as-text", lambda db: (schema(db), label(db), db.execute("UPDATE BINARYDATA SET DATA='abcd'")))
    write("no-fields-columns", lambda db: (schema(db, "1.01", COMMON[:3]), label(db)))
    write("text-width", lambda db: (schema(db), label(db), db.execute("UPDATE LABEL SET LABELVALUE='1e999' WHERE LABELPROPERTY='WIDTH'")))
    write("no-description", lambda db: (schema(db), label(db), db.execute("DROP TABLE DESCRIPTION")))
    write("no-versions", lambda db: (schema(db), db.execute("DROP TABLE VERSIONS")))
    write("truncated", lambda db: (schema(db), label(db)), cut=2)
    write("endless-view", lambda db: (schema(db), label(db), db.executescript(
        "ALTER TABLE VERSIONS RENAME TO V0; CREATE VIEW VERSIONS AS WITH RECURSIVE c(n) AS "
        "(SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT V0.* FROM V0, c;")))
    write("endless-trigger", lambda db: (schema(db), label(db), db.executescript(
        "CREATE TABLE GROWS (N INTEGER); CREATE TRIGGER grow AFTER INSERT ON FIELDS BEGIN INSERT INTO GROWS "
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT n FROM c; END;")))
    open(os.path.join(OUT, "not-a-database"), "wb").write(b"SQLite format 3\0" + b"\xff" * 100)
    return 0


if __name__ == "__main__":
    sys.exit(main())
