-- Every table and index of the suite. The build writes the template database SQXQXXXX.MDB from
-- this script and the reference rows; no program creates, alters or drops a table.
--
-- Conventions
-- - Text columns are TEXT COLLATE NOCASE: seeks, WHERE and ORDER BY compare without regard to
--   case. Trailing blanks still count, so keys are written in their one padded form.
-- - The comment beside a text column gives the width that the programs write. SQLite does not
--   limit the length of a text, and nothing here does either: a writer that puts more characters
--   into a column than its entry box allows must not fail.
-- - Amounts, percentages, day counts and the other values the programs store as numbers are REAL
--   (an IEEE double): the largest amount, ten integer digits and two decimals, is 12 significant
--   digits, well inside the 15 that a double keeps, so every amount reads back to the cent and the
--   sums of the totals and of the telematic records need no conversion. They default to 0: rows
--   are added with some of them unwritten (new certifications, section SX rows, reloaded
--   certifications whose file leaves an amount empty), and those rows are summed and printed.
-- - Dates are 8-character text (AAAAMMGG), months 6 (AAAAMM), day-month pairs 4 (MMGG), years 4,
--   check boxes "1" or "0", printed flags "S" or "N"; other texts have no default (Null).
-- - Key columns of CHIAVE are NOT NULL. Index names are <table>__<index>: the database layer opens
--   the index a program names (CHIAVE, CHIAVE1, ...) of a table by that name. CHIAVE is unique and
--   stands for the primary key; the other named indexes are plain. Tables without an index keep
--   their rows in insertion order.
-- - SEQ of QUADROLDIP1, QUADROLAUT and QUADROST is INTEGER PRIMARY KEY AUTOINCREMENT: the database
--   gives it when a row is added and never gives the same number again, even after deletions.
--   QUADROLDIP2 to QUADROLDIP4 copy it; TABAPPOSTAMPA copies it from either table.
-- - IDENTITA of FRONTESPIZIO, ANAGSOSTITUTI, ANAFORNMAGNETICO, PERCETTORI, PERCPARCELLE and
--   QUADROSX is INTEGER PRIMARY KEY AUTOINCREMENT too: the row's identity (its rowid), which a page
--   that loaded the row compares before it stores, and which no row deleted and made again under
--   the same key (typed anew, brought again by an import or a reload) is ever given. No program
--   reads or writes it: the database layer leaves it out of every recordset.
-- - ORIGINE of QUADROLDIP1, QUADROLAUT, QUADROST and QUADROSX, last in each: where the row came
--   from, as company codes separated by blanks. Empty (Null) for a row made where it stands (typed,
--   imported, reloaded). A branch merge appends the branch's code to each row it brings, so that a
--   row brought twice names both, earliest first; a section SX the merge adds others into names
--   every declaration whose section it counts, its own among them while it counts it. A
--   recorded copy's rows, once its original goes into another declaration, name that original
--   (the declaration its file was written from); its section SX, loaded from a section that
--   counted others a merge had added into it, names those as that one did. "-" for a section a
--   merge left every section out of: it counts none, not even its own. "?" for the rows a year database held before it
--   recorded this: their origin is unknown.
--
-- Columns that several programs write in different forms. The program that edits the table
-- decides the type; the column accepts what the others write:
-- - FRONTESPIZIO FR_43, FR_44, FR_64, FR_65, FR_71, FR_73 (counters): text, 8 zero-filled digits
--   as the cover page writes them; the recounts and the reload write plain numbers, which a text
--   column keeps as their digits ("5") when they arrive as integers (a double 5.0 would be kept
--   as "5.0"). The cover page reads them as numbers either way.
-- - FRONTESPIZIO FR_87: 40 characters in the cover page, up to 60 from the reload (a legal
--   person's name of the notification domicile). FR_95: 5 in the cover page, 10 from the reload.
-- - FRONTESPIZIO FR_1: no program gives it a meaning; the imports and the reload write an empty
--   text. Text, no default.
-- - QUADROLDIP1 LDIP1_4, LDIP1_31, LDIP1_65, LDIP1_72 (day counts): numbers in the entry window;
--   the payroll import writes them as 3-digit codes ("012") and the reload as text. REAL, which
--   turns such digits into the number.
-- - QUADROLDIP2 LDIP2_16 (days of suspension): the entry window stores it as text, the import as a
--   3-digit code: text.
-- - QUADROLDIP2 LDIP2_24, LDIP2_25: two-digit texts; the import writes them unpadded: text.
-- - QUADROLDIP3 LDIP3_22 (reference year): typed text, not a year text; the import writes a
--   4-digit code: text.
-- - QUADROLDIP3 LDIP3_92, LDIP3_101, LDIP3_124 to LDIP3_127 (days): numbers; the reload writes the
--   typed text when it is numeric: REAL.
-- - QUADROLDIP3 LDIP3_138 (INPDAP office number): a 20-digit number in the entry window, which
--   neither a 64-bit integer nor a double holds exactly; the import writes an empty text. Text of
--   digits.
-- - QUADROLDIP3 LDIP3_4 and LDIP3_132 (check boxes): "1"/"0" from the window, an empty text from
--   the import when blank: text.
-- - QUADROLDIP4 LDIP4_67 to LDIP4_73: check boxes that only the imports write ("0"): text.
-- - Columns without an entry box take the form the imports write: the number 0 or an amount
--   (LDIP1_3, LDIP1_18, LDIP1_19, LDIP1_22, LDIP1_28, LDIP2_14, LDIP2_42, LDIP3_33, LDIP3_38 to
--   LDIP3_43, LDIP3_47 to LDIP3_52, LDIP3_56 to LDIP3_77) are REAL; "00000000" or an empty text
--   (LDIP3_1, LDIP3_2, LDIP3_7, LDIP3_8, LDIP3_10, LDIP3_12, LDIP3_35 to LDIP3_37, LDIP3_44 to
--   LDIP3_46, LDIP3_53 to LDIP3_55, LDIP3_82, LDIP3_83, LDIP3_94 to LDIP3_97) are text.
-- - QUADROSX SX_1 to SX_7 and SX_11 to SX_26: the section window writes the amount as the typed
--   text with its decimal comma, the reload as a formatted number text ("1234,5", ",0"): both are
--   amounts, REAL. SQLite keeps a text such as "1234,5" as text even in a REAL column, so such
--   a value must be turned into its number, as the Italian settings read it, before it is
--   written. SX_8 to SX_10 are check boxes, text.
-- - QUADROLAUT LAUT_2 (year): text of 4, right-aligned with blanks by the window, a 4-digit code
--   from the import.
-- - TABAPPOSTAMPA NCERTIF: 16 zero-filled digits from one printing step, a plain number from
--   another: text. NCOMUNICAZ is REAL so that it orders as a number.
-- - SUPPMAGNETICO SEQ and SERVIZIO: zero-padded digit texts (16 and 20), so that they order as
--   text; CAMPO holds up to a whole record of 1898 characters.
-- - RELEASE RELEASE: a small whole number (the hub writes it as a 16-bit integer): INTEGER.
--   RELEASE is also a word of SQLite's grammar, so statements quote the name.
-- - TABhelpDIP sequenza: INTEGER, so that a list of more than nine rows keeps its order.

-- Declarations, registries and certifications

CREATE TABLE "FRONTESPIZIO" (
    "IDENTITA" INTEGER PRIMARY KEY AUTOINCREMENT, -- the row's identity, never given again
    "CODAZI" TEXT COLLATE NOCASE NOT NULL, -- 3
    "CFD"    TEXT COLLATE NOCASE NOT NULL, -- 16
    "FR_1"   TEXT COLLATE NOCASE,          -- no box; left at its default
    "FR_2"   TEXT COLLATE NOCASE,          -- 30
    "FR_3"   TEXT COLLATE NOCASE,          -- 60
    "FR_4"   TEXT COLLATE NOCASE,          -- 1
    "FR_5"   TEXT COLLATE NOCASE,          -- 1
    "FR_6"   TEXT COLLATE NOCASE,          -- 1
    "FR_7"   TEXT COLLATE NOCASE,          -- 5
    "FR_8"   TEXT COLLATE NOCASE,          -- 12
    "FR_9"   TEXT COLLATE NOCASE,          -- 12
    "FR_10"  TEXT COLLATE NOCASE,          -- 30
    "FR_11"  TEXT COLLATE NOCASE,          -- 40
    "FR_12"  TEXT COLLATE NOCASE,          -- 2
    "FR_13"  TEXT COLLATE NOCASE,          -- 8
    "FR_14"  TEXT COLLATE NOCASE,          -- 1
    "FR_15"  TEXT COLLATE NOCASE,          -- 40
    "FR_16"  TEXT COLLATE NOCASE,          -- 2
    "FR_17"  TEXT COLLATE NOCASE,          -- 35
    "FR_18"  TEXT COLLATE NOCASE,          -- 5
    "FR_19"  TEXT COLLATE NOCASE,          -- 8
    "FR_20"  TEXT COLLATE NOCASE,          -- 6
    "FR_21"  TEXT COLLATE NOCASE,          -- 40
    "FR_22"  TEXT COLLATE NOCASE,          -- 2
    "FR_23"  TEXT COLLATE NOCASE,          -- 35
    "FR_24"  TEXT COLLATE NOCASE,          -- 5
    "FR_25"  TEXT COLLATE NOCASE,          -- 6
    "FR_26"  TEXT COLLATE NOCASE,          -- 1
    "FR_27"  TEXT COLLATE NOCASE,          -- 2
    "FR_28"  TEXT COLLATE NOCASE,          -- 1
    "FR_29"  TEXT COLLATE NOCASE,          -- 11
    "FR_30"  TEXT COLLATE NOCASE,          -- 16
    "FR_31"  TEXT COLLATE NOCASE,          -- 2
    "FR_32"  TEXT COLLATE NOCASE,          -- 24
    "FR_33"  TEXT COLLATE NOCASE,          -- 20
    "FR_34"  TEXT COLLATE NOCASE,          -- 1
    "FR_35"  TEXT COLLATE NOCASE,          -- 8
    "FR_36"  TEXT COLLATE NOCASE,          -- 40
    "FR_37"  TEXT COLLATE NOCASE,          -- 2
    "FR_38"  TEXT COLLATE NOCASE,          -- 40
    "FR_39"  TEXT COLLATE NOCASE,          -- 2
    "FR_40"  TEXT COLLATE NOCASE,          -- 5
    "FR_41"  TEXT COLLATE NOCASE,          -- 35
    "FR_42"  TEXT COLLATE NOCASE,          -- 12
    "FR_43"  TEXT COLLATE NOCASE,          -- 8, counter (a bare number when recounted)
    "FR_44"  TEXT COLLATE NOCASE,          -- 8, counter
    "FR_45"  TEXT COLLATE NOCASE,          -- 1
    "FR_46"  TEXT COLLATE NOCASE,          -- 1
    "FR_47"  TEXT COLLATE NOCASE,          -- 16
    "FR_48"  TEXT COLLATE NOCASE,          -- 5
    "FR_49"  TEXT COLLATE NOCASE,          -- 1
    "FR_50"  TEXT COLLATE NOCASE,          -- 1
    "FR_51"  TEXT COLLATE NOCASE,          -- 8
    "FR_52"  TEXT COLLATE NOCASE,          -- 16
    "FR_53"  TEXT COLLATE NOCASE,          -- 1
    "FR_54"  TEXT COLLATE NOCASE,          -- 1
    "FR_55"  TEXT COLLATE NOCASE,          -- 17
    "FR_56"  TEXT COLLATE NOCASE,          -- 6
    "FR_57"  TEXT COLLATE NOCASE,          -- 25
    "FR_58"  TEXT COLLATE NOCASE,          -- 25
    "FR_59"  TEXT COLLATE NOCASE,          -- 25
    "FR_60"  TEXT COLLATE NOCASE,          -- 25
    "FR_61"  TEXT COLLATE NOCASE,          -- 1
    "FR_62"  TEXT COLLATE NOCASE,          -- 1
    "FR_63"  TEXT COLLATE NOCASE,          -- 1
    "FR_64"  TEXT COLLATE NOCASE,          -- 8, counter
    "FR_65"  TEXT COLLATE NOCASE,          -- 8, counter
    "FR_66"  TEXT COLLATE NOCASE,          -- 1
    "FR_67"  TEXT COLLATE NOCASE,          -- 1
    "FR_68"  TEXT COLLATE NOCASE,          -- 16
    "FR_69"  TEXT COLLATE NOCASE,          -- 1
    "FR_70"  TEXT COLLATE NOCASE,          -- 1
    "FR_71"  TEXT COLLATE NOCASE,          -- 8, counter
    "FR_72"  TEXT COLLATE NOCASE,          -- 1
    "FR_73"  TEXT COLLATE NOCASE,          -- 8, counter
    "FR_74"  TEXT COLLATE NOCASE,          -- 1
    "FR_75"  TEXT COLLATE NOCASE,          -- 1
    "FR_76"  TEXT COLLATE NOCASE,          -- 1
    "FR_77"  TEXT COLLATE NOCASE,          -- 16
    "FR_78"  TEXT COLLATE NOCASE,          -- 25
    "FR_79"  TEXT COLLATE NOCASE,          -- 25
    "FR_80"  TEXT COLLATE NOCASE,          -- 25
    "FR_81"  TEXT COLLATE NOCASE,          -- 16
    "FR_82"  TEXT COLLATE NOCASE,          -- 1
    "FR_83"  TEXT COLLATE NOCASE,          -- 1
    "FR_84"  TEXT COLLATE NOCASE,          -- 4
    "FR_85"  TEXT COLLATE NOCASE,          -- 4
    "FR_86"  TEXT COLLATE NOCASE,          -- 16
    "FR_87"  TEXT COLLATE NOCASE,          -- 40 typed, 60 reloaded
    "FR_88"  TEXT COLLATE NOCASE,          -- 20
    "FR_89"  TEXT COLLATE NOCASE,          -- 40
    "FR_90"  TEXT COLLATE NOCASE,          -- 2
    "FR_91"  TEXT COLLATE NOCASE,          -- 4
    "FR_92"  TEXT COLLATE NOCASE,          -- 5
    "FR_93"  TEXT COLLATE NOCASE,          -- 15
    "FR_94"  TEXT COLLATE NOCASE,          -- 35
    "FR_95"  TEXT COLLATE NOCASE,          -- 5 typed, 10 reloaded
    "FR_96"  TEXT COLLATE NOCASE,          -- 35
    "FR_97"  TEXT COLLATE NOCASE,          -- 24
    "FR_98"  TEXT COLLATE NOCASE,          -- 3
    "FR_99"  TEXT COLLATE NOCASE,          -- 24
    "FR_100" TEXT COLLATE NOCASE,          -- 24
    "FR_101" TEXT COLLATE NOCASE,          -- 35
    "FR_102" TEXT COLLATE NOCASE,          -- 8
    "FR_103" TEXT COLLATE NOCASE,          -- 8
    "FR_104" TEXT COLLATE NOCASE,          -- 16
    "FR_105" TEXT COLLATE NOCASE           -- 16
);
CREATE UNIQUE INDEX "FRONTESPIZIO__CHIAVE" ON "FRONTESPIZIO" ("CODAZI", "CFD");
CREATE INDEX "FRONTESPIZIO__CHIAVECFD" ON "FRONTESPIZIO" ("CFD");
CREATE INDEX "FRONTESPIZIO__CHIAVECODAZI" ON "FRONTESPIZIO" ("CODAZI");

CREATE TABLE "ANAGSOSTITUTI" (
    "IDENTITA" INTEGER PRIMARY KEY AUTOINCREMENT, -- the row's identity, never given again
    "CODAZI"   TEXT COLLATE NOCASE NOT NULL, -- 3
    "CFS"      TEXT COLLATE NOCASE NOT NULL, -- 16
    "ASOST_1"  TEXT COLLATE NOCASE,          -- 30
    "ASOST_2"  TEXT COLLATE NOCASE,          -- 20
    "ASOST_3"  TEXT COLLATE NOCASE,          -- 1
    "ASOST_4"  TEXT COLLATE NOCASE,          -- 8
    "ASOST_5"  TEXT COLLATE NOCASE,          -- 40
    "ASOST_6"  TEXT COLLATE NOCASE,          -- 2
    "ASOST_7"  TEXT COLLATE NOCASE,          -- 40
    "ASOST_8"  TEXT COLLATE NOCASE,          -- 2
    "ASOST_9"  TEXT COLLATE NOCASE,          -- 35
    "ASOST_10" TEXT COLLATE NOCASE,          -- 3
    "ASOST_11" TEXT COLLATE NOCASE           -- 1
);
CREATE UNIQUE INDEX "ANAGSOSTITUTI__CHIAVE" ON "ANAGSOSTITUTI" ("CODAZI", "CFS");
CREATE INDEX "ANAGSOSTITUTI__CHIAVECODAZI" ON "ANAGSOSTITUTI" ("CODAZI");
CREATE INDEX "ANAGSOSTITUTI__CHIAVECFS" ON "ANAGSOSTITUTI" ("CFS");

CREATE TABLE "ANAFORNMAGNETICO" (
    "IDENTITA" INTEGER PRIMARY KEY AUTOINCREMENT, -- the row's identity, never given again
    "CODFORNITORE" TEXT COLLATE NOCASE NOT NULL, -- 3
    "FORN_1"       TEXT COLLATE NOCASE,          -- 1: sender type
    "FORN_2"       TEXT COLLATE NOCASE,          -- 24
    "FORN_3"       TEXT COLLATE NOCASE,          -- 20
    "FORN_4"       TEXT COLLATE NOCASE,          -- 1
    "FORN_5"       TEXT COLLATE NOCASE,          -- 8
    "FORN_6"       TEXT COLLATE NOCASE,          -- 40
    "FORN_7"       TEXT COLLATE NOCASE,          -- 2
    "FORN_8"       TEXT COLLATE NOCASE,          -- 40
    "FORN_9"       TEXT COLLATE NOCASE,          -- 2
    "FORN_10"      TEXT COLLATE NOCASE,          -- 35
    "FORN_11"      TEXT COLLATE NOCASE,          -- 5
    "FORN_12"      TEXT COLLATE NOCASE,          -- 60
    "FORN_13"      TEXT COLLATE NOCASE,          -- 40
    "FORN_14"      TEXT COLLATE NOCASE,          -- 2
    "FORN_15"      TEXT COLLATE NOCASE,          -- 35
    "FORN_16"      TEXT COLLATE NOCASE,          -- 5
    "FORN_17"      TEXT COLLATE NOCASE,          -- 40
    "FORN_18"      TEXT COLLATE NOCASE,          -- 2
    "FORN_19"      TEXT COLLATE NOCASE,          -- 35
    "FORN_20"      TEXT COLLATE NOCASE,          -- 5
    "FORN_21"      TEXT COLLATE NOCASE,          -- 40
    "FORN_22"      TEXT COLLATE NOCASE,          -- 2
    "FORN_23"      TEXT COLLATE NOCASE,          -- 35
    "FORN_24"      TEXT COLLATE NOCASE,          -- 5
    "FORN_25"      TEXT COLLATE NOCASE           -- 16
);
CREATE UNIQUE INDEX "ANAFORNMAGNETICO__CHIAVE" ON "ANAFORNMAGNETICO" ("CODFORNITORE");

CREATE TABLE "PERCETTORI" (
    "IDENTITA" INTEGER PRIMARY KEY AUTOINCREMENT, -- the row's identity, never given again
    "CODAZI"  TEXT COLLATE NOCASE NOT NULL, -- 3
    "CFP"     TEXT COLLATE NOCASE NOT NULL, -- 16
    "PERC_1"  TEXT COLLATE NOCASE,          -- 30
    "PERC_2"  TEXT COLLATE NOCASE,          -- 30
    "PERC_3"  TEXT COLLATE NOCASE,          -- 1
    "PERC_4"  TEXT COLLATE NOCASE,          -- 8
    "PERC_5"  TEXT COLLATE NOCASE,          -- 40
    "PERC_6"  TEXT COLLATE NOCASE,          -- 2
    "PERC_7"  TEXT COLLATE NOCASE,          -- 2
    "PERC_8"  TEXT COLLATE NOCASE,          -- 40
    "PERC_9"  TEXT COLLATE NOCASE,          -- 2
    "PERC_10" TEXT COLLATE NOCASE,          -- 4
    "PERC_11" TEXT COLLATE NOCASE,          -- 1
    "PERC_12" TEXT COLLATE NOCASE,          -- 10
    "PERC_13" TEXT COLLATE NOCASE,          -- 16
    "PERC_14" TEXT COLLATE NOCASE,          -- 1
    "PERC_15" TEXT COLLATE NOCASE,          -- 1
    "PERC_16" TEXT COLLATE NOCASE,          -- 40
    "PERC_17" TEXT COLLATE NOCASE,          -- 2
    "PERC_18" TEXT COLLATE NOCASE           -- 4
);
CREATE UNIQUE INDEX "PERCETTORI__CHIAVE" ON "PERCETTORI" ("CODAZI", "CFP");

CREATE TABLE "PERCPARCELLE" (
    "IDENTITA" INTEGER PRIMARY KEY AUTOINCREMENT, -- the row's identity, never given again
    "CFP"      TEXT COLLATE NOCASE NOT NULL, -- 16
    "APARC_1"  TEXT COLLATE NOCASE,          -- 30
    "APARC_2"  TEXT COLLATE NOCASE,          -- 20
    "APARC_3"  TEXT COLLATE NOCASE,          -- 1
    "APARC_4"  TEXT COLLATE NOCASE,          -- 8
    "APARC_5"  TEXT COLLATE NOCASE,          -- 40
    "APARC_6"  TEXT COLLATE NOCASE,          -- 2
    "APARC_7"  TEXT COLLATE NOCASE,          -- 40
    "APARC_8"  TEXT COLLATE NOCASE,          -- 2
    "APARC_9"  TEXT COLLATE NOCASE,          -- 2
    "APARC_10" TEXT COLLATE NOCASE,          -- 35
    "APARC_11" TEXT COLLATE NOCASE,          -- 30
    "APARC_12" TEXT COLLATE NOCASE,          -- 40
    "APARC_13" TEXT COLLATE NOCASE,          -- 35
    "APARC_14" TEXT COLLATE NOCASE,          -- 3
    "APARC_15" TEXT COLLATE NOCASE,          -- 1
    "APARC_16" TEXT COLLATE NOCASE           -- 1
);
CREATE UNIQUE INDEX "PERCPARCELLE__CHIAVE" ON "PERCPARCELLE" ("CFP");

CREATE TABLE "QUADROLDIP1" (
    "CODAZI"   TEXT COLLATE NOCASE NOT NULL, -- 3
    "CFD"      TEXT COLLATE NOCASE NOT NULL, -- 16
    "CFS"      TEXT COLLATE NOCASE NOT NULL, -- 16
    "CFP"      TEXT COLLATE NOCASE NOT NULL, -- 16
    "SEQ"      INTEGER PRIMARY KEY AUTOINCREMENT, -- given on insert, never reused
    "LDIP1_1"  REAL DEFAULT 0,
    "LDIP1_2"  REAL DEFAULT 0,
    "LDIP1_3"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP1_4"  REAL DEFAULT 0,               -- days; the import writes a 3-digit code
    "LDIP1_5"  REAL DEFAULT 0,
    "LDIP1_6"  TEXT COLLATE NOCASE,          -- 1
    "LDIP1_7"  REAL DEFAULT 0,
    "LDIP1_8"  REAL DEFAULT 0,
    "LDIP1_9"  REAL DEFAULT 0,
    "LDIP1_10" REAL DEFAULT 0,
    "LDIP1_11" REAL DEFAULT 0,
    "LDIP1_12" REAL DEFAULT 0,
    "LDIP1_13" REAL DEFAULT 0,
    "LDIP1_14" REAL DEFAULT 0,
    "LDIP1_15" REAL DEFAULT 0,
    "LDIP1_16" REAL DEFAULT 0,
    "LDIP1_17" REAL DEFAULT 0,
    "LDIP1_18" REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP1_19" REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP1_20" REAL DEFAULT 0,
    "LDIP1_21" REAL DEFAULT 0,
    "LDIP1_22" REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP1_23" REAL DEFAULT 0,
    "LDIP1_24" REAL DEFAULT 0,
    "LDIP1_25" REAL DEFAULT 0,
    "LDIP1_26" REAL DEFAULT 0,
    "LDIP1_27" REAL DEFAULT 0,
    "LDIP1_28" REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP1_29" REAL DEFAULT 0,
    "LDIP1_30" TEXT COLLATE NOCASE,          -- 1
    "LDIP1_31" REAL DEFAULT 0,               -- days; the import writes a 3-digit code
    "LDIP1_32" REAL DEFAULT 0,
    "LDIP1_33" REAL DEFAULT 0,
    "LDIP1_34" REAL DEFAULT 0,
    "LDIP1_35" REAL DEFAULT 0,
    "LDIP1_36" REAL DEFAULT 0,
    "LDIP1_37" TEXT COLLATE NOCASE,          -- 16
    "LDIP1_38" TEXT COLLATE NOCASE,          -- 1
    "LDIP1_39" TEXT COLLATE NOCASE,          -- 1
    "LDIP1_40" REAL DEFAULT 0,
    "LDIP1_41" REAL DEFAULT 0,
    "LDIP1_42" REAL DEFAULT 0,
    "LDIP1_43" REAL DEFAULT 0,
    "LDIP1_44" REAL DEFAULT 0,
    "LDIP1_45" REAL DEFAULT 0,
    "LDIP1_46" REAL DEFAULT 0,
    "LDIP1_47" REAL DEFAULT 0,
    "LDIP1_48" REAL DEFAULT 0,
    "LDIP1_49" REAL DEFAULT 0,
    "LDIP1_50" REAL DEFAULT 0,
    "LDIP1_51" REAL DEFAULT 0,
    "LDIP1_52" REAL DEFAULT 0,
    "LDIP1_53" REAL DEFAULT 0,
    "LDIP1_54" REAL DEFAULT 0,
    "LDIP1_55" REAL DEFAULT 0,
    "LDIP1_56" TEXT COLLATE NOCASE,          -- 4
    "LDIP1_57" TEXT COLLATE NOCASE,          -- printed flag: "S", "N" or empty
    "LDIP1_58" REAL DEFAULT 0,
    "LDIP1_59" TEXT COLLATE NOCASE,          -- 4
    "LDIP1_60" REAL DEFAULT 0,
    "LDIP1_61" REAL DEFAULT 0,
    "LDIP1_62" REAL DEFAULT 0,
    "LDIP1_63" TEXT COLLATE NOCASE,          -- 16
    "LDIP1_64" TEXT COLLATE NOCASE,          -- 1
    "LDIP1_65" REAL DEFAULT 0,               -- days; the import writes a 3-digit code
    "LDIP1_66" REAL DEFAULT 0,
    "LDIP1_67" REAL DEFAULT 0,
    "LDIP1_68" REAL DEFAULT 0,
    "LDIP1_69" TEXT COLLATE NOCASE,          -- 1
    "LDIP1_70" REAL DEFAULT 0,
    "LDIP1_71" REAL DEFAULT 0,
    "LDIP1_72" REAL DEFAULT 0,               -- days; the import writes a 3-digit code
    "LDIP1_73" TEXT COLLATE NOCASE,          -- 16
    "LDIP1_74" REAL DEFAULT 0,
    "LDIP1_75" REAL DEFAULT 0,
    "LDIP1_76" TEXT COLLATE NOCASE,          -- 4
    "ORIGINE"  TEXT COLLATE NOCASE            -- the declarations a merge brought it from
);
CREATE UNIQUE INDEX "QUADROLDIP1__CHIAVE" ON "QUADROLDIP1" ("CODAZI", "CFD", "CFS", "CFP", "SEQ");
CREATE INDEX "QUADROLDIP1__CHIAVECFD" ON "QUADROLDIP1" ("CFD", "CODAZI", "CFS");

CREATE TABLE "QUADROLDIP2" (
    "CODAZI"    TEXT COLLATE NOCASE NOT NULL, -- 3
    "CFD"       TEXT COLLATE NOCASE NOT NULL, -- 16
    "CFS"       TEXT COLLATE NOCASE NOT NULL, -- 16
    "CFP"       TEXT COLLATE NOCASE NOT NULL, -- 16
    "SEQ"       INTEGER NOT NULL,             -- copied from QUADROLDIP1
    "LDIP2_1"   REAL DEFAULT 0,
    "LDIP2_2"   REAL DEFAULT 0,
    "LDIP2_3"   REAL DEFAULT 0,
    "LDIP2_4"   REAL DEFAULT 0,
    "LDIP2_5"   REAL DEFAULT 0,
    "LDIP2_6"   TEXT COLLATE NOCASE,          -- 8
    "LDIP2_7"   TEXT COLLATE NOCASE,          -- 8
    "LDIP2_8"   TEXT COLLATE NOCASE,          -- 2
    "LDIP2_9"   TEXT COLLATE NOCASE,          -- 2
    "LDIP2_10"  TEXT COLLATE NOCASE,          -- 2
    "LDIP2_11"  TEXT COLLATE NOCASE,          -- 2
    "LDIP2_12"  TEXT COLLATE NOCASE,          -- 2
    "LDIP2_13"  TEXT COLLATE NOCASE,          -- 2
    "LDIP2_14"  REAL DEFAULT 0,               -- no box; the imports write an amount
    "LDIP2_15"  REAL DEFAULT 0,
    "LDIP2_16"  TEXT COLLATE NOCASE,          -- 3, days kept as typed
    "LDIP2_17"  TEXT COLLATE NOCASE,          -- 1
    "LDIP2_18"  REAL DEFAULT 0,
    "LDIP2_19"  TEXT COLLATE NOCASE,          -- 1
    "LDIP2_20"  REAL DEFAULT 0,
    "LDIP2_21"  TEXT COLLATE NOCASE,          -- 4
    "LDIP2_22"  REAL DEFAULT 0,
    "LDIP2_23"  REAL DEFAULT 0,
    "LDIP2_24"  TEXT COLLATE NOCASE,          -- 2; the import writes it unpadded
    "LDIP2_25"  TEXT COLLATE NOCASE,          -- 2; the import writes it unpadded
    "LDIP2_26"  TEXT COLLATE NOCASE,          -- 1
    "LDIP2_27"  REAL DEFAULT 0,
    "LDIP2_28"  REAL DEFAULT 0,
    "LDIP2_29"  REAL DEFAULT 0,
    "LDIP2_30"  REAL DEFAULT 0,
    "LDIP2_31"  TEXT COLLATE NOCASE,          -- 1
    "LDIP2_32"  REAL DEFAULT 0,
    "LDIP2_33"  TEXT COLLATE NOCASE,          -- 4
    "LDIP2_34"  REAL DEFAULT 0,
    "LDIP2_35"  REAL DEFAULT 0,
    "LDIP2_36"  TEXT COLLATE NOCASE,          -- 1
    "LDIP2_37"  REAL DEFAULT 0,
    "LDIP2_38"  TEXT COLLATE NOCASE,          -- 16
    "LDIP2_39"  TEXT COLLATE NOCASE,          -- 16
    "LDIP2_40"  REAL DEFAULT 0,
    "LDIP2_41"  REAL DEFAULT 0,
    "LDIP2_42"  REAL DEFAULT 0,               -- no box; the imports write an amount
    "LDIP2_43"  TEXT COLLATE NOCASE,          -- 2
    "LDIP2_44"  TEXT COLLATE NOCASE,          -- 2
    "LDIP2_45"  TEXT COLLATE NOCASE,          -- 4
    "LDIP2_46"  REAL DEFAULT 0,
    "LDIP2_47"  REAL DEFAULT 0,
    "LDIP2_48"  REAL DEFAULT 0,
    "LDIP2_49"  REAL DEFAULT 0,
    "LDIP2_50"  TEXT COLLATE NOCASE,          -- 2
    "LDIP2_51"  TEXT COLLATE NOCASE,          -- 2
    "LDIP2_52"  REAL DEFAULT 0,
    "LDIP2_53"  REAL DEFAULT 0,
    "LDIP2_54"  REAL DEFAULT 0,
    "LDIP2_55"  REAL DEFAULT 0,
    "LDIP2_56"  REAL DEFAULT 0,
    "LDIP2_57"  REAL DEFAULT 0,
    "LDIP2_58"  REAL DEFAULT 0,
    "LDIP2_59"  REAL DEFAULT 0,
    "LDIP2_60"  REAL DEFAULT 0,
    "LDIP2_61"  REAL DEFAULT 0,
    "LDIP2_62"  REAL DEFAULT 0,
    "LDIP2_63"  REAL DEFAULT 0,
    "LDIP2_64"  REAL DEFAULT 0,
    "LDIP2_65"  REAL DEFAULT 0,
    "LDIP2_66"  REAL DEFAULT 0,
    "LDIP2_67"  REAL DEFAULT 0,
    "LDIP2_68"  REAL DEFAULT 0,
    "LDIP2_69"  REAL DEFAULT 0,
    "LDIP2_70"  REAL DEFAULT 0,
    "LDIP2_71"  TEXT COLLATE NOCASE,          -- 16
    "LDIP2_72"  TEXT COLLATE NOCASE,          -- 16
    "LDIP2_73"  REAL DEFAULT 0,
    "LDIP2_74"  TEXT COLLATE NOCASE,          -- 2
    "LDIP2_75"  TEXT COLLATE NOCASE,          -- 2
    "LDIP2_76"  REAL DEFAULT 0,
    "LDIP2_77"  REAL DEFAULT 0,
    "LDIP2_78"  REAL DEFAULT 0,
    "LDIP2_79"  TEXT COLLATE NOCASE,          -- 1
    "LDIP2_80"  REAL DEFAULT 0,
    "LDIP2_81"  REAL DEFAULT 0,
    "LDIP2_82"  TEXT COLLATE NOCASE,          -- 16
    "LDIP2_83"  REAL DEFAULT 0,
    "LDIP2_84"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_85"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_86"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_87"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_88"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_89"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_90"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_91"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_92"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_93"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_94"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_95"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_96"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_97"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_98"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_99"  TEXT COLLATE NOCASE,          -- 3
    "LDIP2_100" TEXT COLLATE NOCASE,          -- 3
    "LDIP2_101" TEXT COLLATE NOCASE,          -- 3
    "LDIP2_102" TEXT COLLATE NOCASE,          -- 2
    "LDIP2_103" TEXT COLLATE NOCASE,          -- 2
    "LDIP2_104" TEXT COLLATE NOCASE,          -- 2
    "LDIP2_105" TEXT COLLATE NOCASE,          -- 2
    "LDIP2_106" TEXT COLLATE NOCASE,          -- 4
    "LDIP2_107" TEXT COLLATE NOCASE,          -- 4
    "LDIP2_108" TEXT COLLATE NOCASE,          -- 2
    "LDIP2_109" TEXT COLLATE NOCASE,          -- 2
    "LDIP2_110" TEXT COLLATE NOCASE,          -- 1
    "LDIP2_111" TEXT COLLATE NOCASE,          -- 4
    "LDIP2_112" TEXT COLLATE NOCASE,          -- 16
    "LDIP2_113" TEXT COLLATE NOCASE,          -- 1
    "LDIP2_114" TEXT COLLATE NOCASE,          -- 1
    "LDIP2_115" REAL DEFAULT 0,
    "LDIP2_116" TEXT COLLATE NOCASE,          -- 4
    "LDIP2_117" REAL DEFAULT 0,
    "LDIP2_118" REAL DEFAULT 0,
    "LDIP2_119" REAL DEFAULT 0,
    "LDIP2_120" TEXT COLLATE NOCASE,          -- 4
    "LDIP2_121" REAL DEFAULT 0,
    "LDIP2_122" TEXT COLLATE NOCASE,          -- 1
    "LDIP2_123" TEXT COLLATE NOCASE,          -- 1
    "LDIP2_124" TEXT COLLATE NOCASE,          -- 16
    "LDIP2_125" TEXT COLLATE NOCASE,          -- 1
    "LDIP2_126" TEXT COLLATE NOCASE,          -- 2
    "LDIP2_127" TEXT COLLATE NOCASE,          -- 2
    "LDIP2_128" TEXT COLLATE NOCASE,          -- 2
    "LDIP2_129" TEXT COLLATE NOCASE           -- 2
);
CREATE UNIQUE INDEX "QUADROLDIP2__CHIAVE" ON "QUADROLDIP2" ("CODAZI", "CFD", "CFS", "CFP", "SEQ");

CREATE TABLE "QUADROLDIP3" (
    "CODAZI"    TEXT COLLATE NOCASE NOT NULL, -- 3
    "CFD"       TEXT COLLATE NOCASE NOT NULL, -- 16
    "CFS"       TEXT COLLATE NOCASE NOT NULL, -- 16
    "CFP"       TEXT COLLATE NOCASE NOT NULL, -- 16
    "SEQ"       INTEGER NOT NULL,             -- copied from QUADROLDIP1
    "LDIP3_1"   TEXT COLLATE NOCASE,          -- no box; the imports write an empty text
    "LDIP3_2"   TEXT COLLATE NOCASE,          -- no box; the imports write an empty text
    "LDIP3_3"   TEXT COLLATE NOCASE,          -- 10
    "LDIP3_4"   TEXT COLLATE NOCASE,          -- 1
    "LDIP3_5"   TEXT COLLATE NOCASE,          -- 1
    "LDIP3_6"   TEXT COLLATE NOCASE,          -- 12
    "LDIP3_7"   TEXT COLLATE NOCASE,          -- no box; the imports write an empty text
    "LDIP3_8"   TEXT COLLATE NOCASE,          -- no box; the imports write an empty text
    "LDIP3_9"   REAL DEFAULT 0,
    "LDIP3_10"  TEXT COLLATE NOCASE,          -- no box; the imports write an empty text
    "LDIP3_11"  TEXT COLLATE NOCASE,          -- 1
    "LDIP3_12"  TEXT COLLATE NOCASE,          -- no box; the imports write an empty text
    "LDIP3_13"  TEXT COLLATE NOCASE,          -- 1
    "LDIP3_14"  TEXT COLLATE NOCASE,          -- 12
    "LDIP3_15"  TEXT COLLATE NOCASE,          -- 16
    "LDIP3_16"  TEXT COLLATE NOCASE,          -- 5
    "LDIP3_17"  TEXT COLLATE NOCASE,          -- 7
    "LDIP3_18"  TEXT COLLATE NOCASE,          -- 1
    "LDIP3_19"  TEXT COLLATE NOCASE,          -- 1
    "LDIP3_20"  TEXT COLLATE NOCASE,          -- 1
    "LDIP3_21"  TEXT COLLATE NOCASE,          -- 1
    "LDIP3_22"  TEXT COLLATE NOCASE,          -- 4, year kept as typed
    "LDIP3_23"  REAL DEFAULT 0,
    "LDIP3_24"  REAL DEFAULT 0,
    "LDIP3_25"  REAL DEFAULT 0,
    "LDIP3_26"  REAL DEFAULT 0,
    "LDIP3_27"  REAL DEFAULT 0,
    "LDIP3_28"  REAL DEFAULT 0,
    "LDIP3_29"  REAL DEFAULT 0,
    "LDIP3_30"  REAL DEFAULT 0,
    "LDIP3_31"  REAL DEFAULT 0,
    "LDIP3_32"  REAL DEFAULT 0,
    "LDIP3_33"  REAL DEFAULT 0,               -- no box; the imports write an amount
    "LDIP3_34"  REAL DEFAULT 0,
    "LDIP3_35"  TEXT COLLATE NOCASE,          -- no box; the imports write an empty text
    "LDIP3_36"  TEXT COLLATE NOCASE,          -- no box; the imports write "00000000"
    "LDIP3_37"  TEXT COLLATE NOCASE,          -- no box; the imports write "00000000"
    "LDIP3_38"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_39"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_40"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_41"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_42"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_43"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_44"  TEXT COLLATE NOCASE,          -- no box; the imports write an empty text
    "LDIP3_45"  TEXT COLLATE NOCASE,          -- no box; the imports write "00000000"
    "LDIP3_46"  TEXT COLLATE NOCASE,          -- no box; the imports write "00000000"
    "LDIP3_47"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_48"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_49"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_50"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_51"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_52"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_53"  TEXT COLLATE NOCASE,          -- no box; the imports write an empty text
    "LDIP3_54"  TEXT COLLATE NOCASE,          -- no box; the imports write "00000000"
    "LDIP3_55"  TEXT COLLATE NOCASE,          -- no box; the imports write "00000000"
    "LDIP3_56"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_57"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_58"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_59"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_60"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_61"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_62"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_63"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_64"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_65"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_66"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_67"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_68"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_69"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_70"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_71"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_72"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_73"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_74"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_75"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_76"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_77"  REAL DEFAULT 0,               -- no box; the imports write 0
    "LDIP3_78"  REAL DEFAULT 0,
    "LDIP3_79"  TEXT COLLATE NOCASE,          -- 1
    "LDIP3_80"  TEXT COLLATE NOCASE,          -- 1
    "LDIP3_81"  TEXT COLLATE NOCASE,          -- 1
    "LDIP3_82"  TEXT COLLATE NOCASE,          -- no box; the imports write "00000000"
    "LDIP3_83"  TEXT COLLATE NOCASE,          -- no box; the imports write "00000000"
    "LDIP3_84"  REAL DEFAULT 0,
    "LDIP3_85"  REAL DEFAULT 0,
    "LDIP3_86"  REAL DEFAULT 0,
    "LDIP3_87"  REAL DEFAULT 0,
    "LDIP3_88"  TEXT COLLATE NOCASE,          -- 16
    "LDIP3_89"  TEXT COLLATE NOCASE,          -- 8
    "LDIP3_90"  TEXT COLLATE NOCASE,          -- 8
    "LDIP3_91"  TEXT COLLATE NOCASE,          -- 8
    "LDIP3_92"  REAL DEFAULT 0,
    "LDIP3_93"  TEXT COLLATE NOCASE,          -- 2
    "LDIP3_94"  TEXT COLLATE NOCASE,          -- no box; the imports write an empty text
    "LDIP3_95"  TEXT COLLATE NOCASE,          -- no box; the imports write an empty text
    "LDIP3_96"  TEXT COLLATE NOCASE,          -- no box; the imports write an empty text
    "LDIP3_97"  TEXT COLLATE NOCASE,          -- no box; the imports write an empty text
    "LDIP3_98"  TEXT COLLATE NOCASE,          -- 2
    "LDIP3_99"  TEXT COLLATE NOCASE,          -- 2
    "LDIP3_100" TEXT COLLATE NOCASE,          -- 1
    "LDIP3_101" REAL DEFAULT 0,
    "LDIP3_102" TEXT COLLATE NOCASE,          -- 2
    "LDIP3_103" TEXT COLLATE NOCASE,          -- 2
    "LDIP3_104" TEXT COLLATE NOCASE,          -- 2
    "LDIP3_105" TEXT COLLATE NOCASE,          -- 2
    "LDIP3_106" REAL DEFAULT 0,
    "LDIP3_107" REAL DEFAULT 0,
    "LDIP3_108" REAL DEFAULT 0,
    "LDIP3_109" REAL DEFAULT 0,
    "LDIP3_110" REAL DEFAULT 0,
    "LDIP3_111" REAL DEFAULT 0,
    "LDIP3_112" REAL DEFAULT 0,
    "LDIP3_113" REAL DEFAULT 0,
    "LDIP3_114" REAL DEFAULT 0,
    "LDIP3_115" REAL DEFAULT 0,
    "LDIP3_116" REAL DEFAULT 0,
    "LDIP3_117" TEXT COLLATE NOCASE,          -- 1
    "LDIP3_118" TEXT COLLATE NOCASE,          -- 2
    "LDIP3_119" TEXT COLLATE NOCASE,          -- 10
    "LDIP3_120" TEXT COLLATE NOCASE,          -- 4
    "LDIP3_121" TEXT COLLATE NOCASE,          -- 4
    "LDIP3_122" TEXT COLLATE NOCASE,          -- 4
    "LDIP3_123" TEXT COLLATE NOCASE,          -- 1
    "LDIP3_124" REAL DEFAULT 0,
    "LDIP3_125" REAL DEFAULT 0,
    "LDIP3_126" REAL DEFAULT 0,
    "LDIP3_127" REAL DEFAULT 0,
    "LDIP3_128" REAL DEFAULT 0,
    "LDIP3_129" TEXT COLLATE NOCASE,          -- 8
    "LDIP3_130" TEXT COLLATE NOCASE,          -- 16
    "LDIP3_131" TEXT COLLATE NOCASE,          -- 16
    "LDIP3_132" TEXT COLLATE NOCASE,          -- 1
    "LDIP3_133" TEXT COLLATE NOCASE,          -- 2
    "LDIP3_134" TEXT COLLATE NOCASE,          -- 2
    "LDIP3_135" TEXT COLLATE NOCASE,          -- 6
    "LDIP3_136" REAL DEFAULT 0,
    "LDIP3_137" REAL DEFAULT 0,
    "LDIP3_138" TEXT COLLATE NOCASE,          -- 20 digits, beyond a 64-bit integer and a double
    "LDIP3_139" REAL DEFAULT 0,
    "LDIP3_140" REAL DEFAULT 0,
    "LDIP3_141" REAL DEFAULT 0,
    "LDIP3_142" REAL DEFAULT 0,
    "LDIP3_143" REAL DEFAULT 0,
    "LDIP3_144" REAL DEFAULT 0
);
CREATE UNIQUE INDEX "QUADROLDIP3__CHIAVE" ON "QUADROLDIP3" ("CODAZI", "CFD", "CFS", "CFP", "SEQ");

CREATE TABLE "QUADROLDIP4" (
    "CODAZI"   TEXT COLLATE NOCASE NOT NULL, -- 3
    "CFD"      TEXT COLLATE NOCASE NOT NULL, -- 16
    "CFS"      TEXT COLLATE NOCASE NOT NULL, -- 16
    "CFP"      TEXT COLLATE NOCASE NOT NULL, -- 16
    "SEQ"      INTEGER NOT NULL,             -- copied from QUADROLDIP1
    "LDIP4_1"  TEXT COLLATE NOCASE,          -- 2
    "LDIP4_2"  REAL DEFAULT 0,
    "LDIP4_3"  REAL DEFAULT 0,
    "LDIP4_4"  REAL DEFAULT 0,
    "LDIP4_5"  REAL DEFAULT 0,
    "LDIP4_6"  REAL DEFAULT 0,
    "LDIP4_7"  REAL DEFAULT 0,
    "LDIP4_8"  REAL DEFAULT 0,
    "LDIP4_9"  REAL DEFAULT 0,
    "LDIP4_10" REAL DEFAULT 0,
    "LDIP4_11" TEXT COLLATE NOCASE,          -- 2
    "LDIP4_12" REAL DEFAULT 0,
    "LDIP4_13" REAL DEFAULT 0,
    "LDIP4_14" REAL DEFAULT 0,
    "LDIP4_15" TEXT COLLATE NOCASE,          -- 2
    "LDIP4_16" REAL DEFAULT 0,
    "LDIP4_17" REAL DEFAULT 0,
    "LDIP4_18" REAL DEFAULT 0,
    "LDIP4_19" TEXT COLLATE NOCASE,          -- 4
    "LDIP4_20" REAL DEFAULT 0,
    "LDIP4_21" REAL DEFAULT 0,
    "LDIP4_22" REAL DEFAULT 0,
    "LDIP4_23" TEXT COLLATE NOCASE,          -- 4
    "LDIP4_24" REAL DEFAULT 0,
    "LDIP4_25" REAL DEFAULT 0,
    "LDIP4_26" REAL DEFAULT 0,
    "LDIP4_27" TEXT COLLATE NOCASE,          -- 1
    "LDIP4_28" TEXT COLLATE NOCASE,          -- 1
    "LDIP4_29" TEXT COLLATE NOCASE,          -- 1
    "LDIP4_30" TEXT COLLATE NOCASE,          -- 1
    "LDIP4_31" TEXT COLLATE NOCASE,          -- 2
    "LDIP4_32" REAL DEFAULT 0,
    "LDIP4_33" REAL DEFAULT 0,
    "LDIP4_34" REAL DEFAULT 0,
    "LDIP4_35" TEXT COLLATE NOCASE,          -- 1
    "LDIP4_36" TEXT COLLATE NOCASE,          -- 2
    "LDIP4_37" REAL DEFAULT 0,
    "LDIP4_38" REAL DEFAULT 0,
    "LDIP4_39" REAL DEFAULT 0,
    "LDIP4_40" REAL DEFAULT 0,
    "LDIP4_41" REAL DEFAULT 0,
    "LDIP4_42" REAL DEFAULT 0,
    "LDIP4_43" REAL DEFAULT 0,
    "LDIP4_44" TEXT COLLATE NOCASE,          -- 2
    "LDIP4_45" REAL DEFAULT 0,
    "LDIP4_46" TEXT COLLATE NOCASE,          -- 1
    "LDIP4_47" REAL DEFAULT 0,
    "LDIP4_48" REAL DEFAULT 0,
    "LDIP4_49" REAL DEFAULT 0,
    "LDIP4_50" REAL DEFAULT 0,
    "LDIP4_51" REAL DEFAULT 0,
    "LDIP4_52" REAL DEFAULT 0,
    "LDIP4_53" REAL DEFAULT 0,
    "LDIP4_54" REAL DEFAULT 0,
    "LDIP4_55" REAL DEFAULT 0,
    "LDIP4_56" REAL DEFAULT 0,
    "LDIP4_57" REAL DEFAULT 0,
    "LDIP4_58" REAL DEFAULT 0,
    "LDIP4_59" REAL DEFAULT 0,
    "LDIP4_60" REAL DEFAULT 0,
    "LDIP4_61" REAL DEFAULT 0,
    "LDIP4_62" REAL DEFAULT 0,
    "LDIP4_63" TEXT COLLATE NOCASE,          -- 16
    "LDIP4_64" TEXT COLLATE NOCASE,          -- 5
    "LDIP4_65" TEXT COLLATE NOCASE,          -- 4
    "LDIP4_66" TEXT COLLATE NOCASE,          -- 4
    "LDIP4_67" TEXT COLLATE NOCASE,          -- 1; written by the imports only
    "LDIP4_68" TEXT COLLATE NOCASE,          -- 1; written by the imports only
    "LDIP4_69" TEXT COLLATE NOCASE,          -- 1; written by the imports only
    "LDIP4_70" TEXT COLLATE NOCASE,          -- 1; written by the imports only
    "LDIP4_71" TEXT COLLATE NOCASE,          -- 1; written by the imports only
    "LDIP4_72" TEXT COLLATE NOCASE,          -- 1; written by the imports only
    "LDIP4_73" TEXT COLLATE NOCASE           -- 1; written by the imports only
);
CREATE UNIQUE INDEX "QUADROLDIP4__CHIAVE" ON "QUADROLDIP4" ("CODAZI", "CFD", "CFS", "CFP", "SEQ");

CREATE TABLE "QUADROLAUT" (
    "CODAZI"  TEXT COLLATE NOCASE NOT NULL, -- 3
    "CFD"     TEXT COLLATE NOCASE NOT NULL, -- 16
    "CFS"     TEXT COLLATE NOCASE NOT NULL, -- 16
    "CFP"     TEXT COLLATE NOCASE NOT NULL, -- 16
    "SEQ"     INTEGER PRIMARY KEY AUTOINCREMENT, -- given on insert, never reused
    "LAUT_1"  TEXT COLLATE NOCASE,          -- 1: payment reason
    "LAUT_2"  TEXT COLLATE NOCASE,          -- 4: year, right-aligned
    "LAUT_3"  TEXT COLLATE NOCASE,          -- 1
    "LAUT_4"  REAL DEFAULT 0,
    "LAUT_5"  REAL DEFAULT 0,
    "LAUT_6"  REAL DEFAULT 0,
    "LAUT_7"  REAL DEFAULT 0,
    "LAUT_8"  REAL DEFAULT 0,
    "LAUT_9"  REAL DEFAULT 0,
    "LAUT_10" REAL DEFAULT 0,
    "LAUT_11" REAL DEFAULT 0,
    "LAUT_12" REAL DEFAULT 0,
    "LAUT_13" REAL DEFAULT 0,
    "LAUT_14" TEXT COLLATE NOCASE,          -- printed flag: "S", "N" or empty
    "LAUT_15" REAL DEFAULT 0,
    "LAUT_16" REAL DEFAULT 0,
    "LAUT_17" REAL DEFAULT 0,
    "LAUT_18" REAL DEFAULT 0,
    "LAUT_19" REAL DEFAULT 0,
    "LAUT_20" REAL DEFAULT 0,
    "LAUT_21" REAL DEFAULT 0,
    "LAUT_22" REAL DEFAULT 0,
    "ORIGINE"  TEXT COLLATE NOCASE            -- the declarations a merge brought it from
);
CREATE UNIQUE INDEX "QUADROLAUT__CHIAVE" ON "QUADROLAUT" ("CODAZI", "CFD", "CFS", "CFP", "SEQ");
CREATE INDEX "QUADROLAUT__CHIAVECFD" ON "QUADROLAUT" ("CFD", "CODAZI", "CFS");

CREATE TABLE "QUADROST" (
    "CODAZI" TEXT COLLATE NOCASE NOT NULL, -- 3
    "CFD"    TEXT COLLATE NOCASE NOT NULL, -- 16
    "CFS"    TEXT COLLATE NOCASE NOT NULL, -- 16
    "SEQ"    INTEGER PRIMARY KEY AUTOINCREMENT, -- given on insert, never reused
    "ST_1"   TEXT COLLATE NOCASE,          -- 6: AAAAMM
    "ST_2"   REAL DEFAULT 0,
    "ST_3"   REAL DEFAULT 0,
    "ST_4"   REAL DEFAULT 0,
    "ST_5"   REAL DEFAULT 0,
    "ST_6"   REAL DEFAULT 0,
    "ST_7"   TEXT COLLATE NOCASE,          -- 11: notes
    "ST_8"   TEXT COLLATE NOCASE,          -- 1
    "ST_9"   TEXT COLLATE NOCASE,          -- 1
    "ST_10"  TEXT COLLATE NOCASE,          -- 4
    "ST_11"  TEXT COLLATE NOCASE,          -- 2
    "ST_12"  TEXT COLLATE NOCASE,          -- 1
    "ST_13"  TEXT COLLATE NOCASE,          -- 2: region
    "ST_14"  TEXT COLLATE NOCASE,          -- 8: date
    "ST_15"  TEXT COLLATE NOCASE,          -- 1
    "ORIGINE"  TEXT COLLATE NOCASE            -- the declarations a merge brought it from
);
CREATE UNIQUE INDEX "QUADROST__CHIAVE" ON "QUADROST" ("CODAZI", "CFD", "CFS", "SEQ");
CREATE INDEX "QUADROST__CHIAVECFD" ON "QUADROST" ("CFD", "CODAZI", "CFS");

CREATE TABLE "QUADROSX" (
    "IDENTITA" INTEGER PRIMARY KEY AUTOINCREMENT, -- the row's identity, never given again
    "CODAZI" TEXT COLLATE NOCASE NOT NULL, -- 3
    "CFD"    TEXT COLLATE NOCASE NOT NULL, -- 16
    "SEQ"    TEXT COLLATE NOCASE NOT NULL, -- 3: row "001" to "031"
    "SX_1"   REAL DEFAULT 0,
    "SX_2"   REAL DEFAULT 0,
    "SX_3"   REAL DEFAULT 0,
    "SX_4"   REAL DEFAULT 0,
    "SX_5"   REAL DEFAULT 0,
    "SX_6"   REAL DEFAULT 0,
    "SX_7"   REAL DEFAULT 0,
    "SX_8"   TEXT COLLATE NOCASE,          -- 1: check box
    "SX_9"   TEXT COLLATE NOCASE,          -- 1: check box
    "SX_10"  TEXT COLLATE NOCASE,          -- 1: check box
    "SX_11"  REAL DEFAULT 0,
    "SX_12"  REAL DEFAULT 0,
    "SX_13"  REAL DEFAULT 0,
    "SX_14"  REAL DEFAULT 0,
    "SX_15"  REAL DEFAULT 0,
    "SX_16"  REAL DEFAULT 0,
    "SX_17"  REAL DEFAULT 0,
    "SX_18"  REAL DEFAULT 0,
    "SX_19"  REAL DEFAULT 0,
    "SX_20"  REAL DEFAULT 0,
    "SX_21"  REAL DEFAULT 0,
    "SX_22"  REAL DEFAULT 0,
    "SX_23"  REAL DEFAULT 0,
    "SX_24"  REAL DEFAULT 0,
    "SX_25"  REAL DEFAULT 0,
    "SX_26"  REAL DEFAULT 0,
    "ORIGINE"  TEXT COLLATE NOCASE            -- the declarations a merge brought it from
);
CREATE UNIQUE INDEX "QUADROSX__CHIAVE" ON "QUADROSX" ("CODAZI", "CFD", "SEQ");

-- Work tables and the release row

CREATE TABLE "SUPPMAGNETICO" (
    "CODAZI"   TEXT COLLATE NOCASE,          -- 3
    "CFD"      TEXT COLLATE NOCASE,          -- 16
    "CFS"      TEXT COLLATE NOCASE,          -- 16
    "CFP"      TEXT COLLATE NOCASE,          -- 16
    "SEQ"      TEXT COLLATE NOCASE,          -- 16: zero-padded ordinal
    "SERVIZIO" TEXT COLLATE NOCASE,          -- 20: zero-padded running number
    "CAMPO"    TEXT COLLATE NOCASE           -- up to 1898: a record or one field
);

CREATE TABLE "TABAPPOSTAMPA" (
    "NCOMUNICAZ" REAL,                         -- running number, ordered as a number
    "CODAZI"     TEXT COLLATE NOCASE,          -- 3
    "CFD"        TEXT COLLATE NOCASE,          -- 16
    "CFS"        TEXT COLLATE NOCASE,          -- 16
    "CFP"        TEXT COLLATE NOCASE,          -- 16
    "SEQ"        INTEGER,                      -- SEQ of QUADROLDIP1 or QUADROLAUT
    "stampato"   TEXT COLLATE NOCASE,          -- 1: "S" or "N"
    "NCERTIF"    TEXT COLLATE NOCASE           -- 16: 16 digits, or a plain number
);

-- The cover pages the reload loaded under a free code beside another cover page of the same
-- declarant's fiscal code (a copy, or another company of the declarant): the row choice names
-- their rows "caricata dal file". A year database of before this table lacks it: read tolerantly.
CREATE TABLE "CARICATIDAFILE" (
    "CODAZI"    TEXT COLLATE NOCASE NOT NULL,   -- 3
    "CFD"       TEXT COLLATE NOCASE NOT NULL,   -- 16
    "ORIGINALE" TEXT COLLATE NOCASE,            -- 3: the declaration holding the original's rows
    "SOSTITUISCE" TEXT COLLATE NOCASE           -- 3: of a copy standing alone, its deleted original
);
CREATE UNIQUE INDEX "CARICATIDAFILE__CHIAVE" ON "CARICATIDAFILE" ("CODAZI", "CFD");

CREATE TABLE "RELEASE" (
    "RELEASE" INTEGER                       -- schema release; the hub adds the row
);

-- Reference tables, shipped filled and only read

CREATE TABLE "TABMIN_SA" (
    "cod_tmsA"   TEXT COLLATE NOCASE,          -- 1
    "descr_tmsa" TEXT COLLATE NOCASE
);

CREATE TABLE "TABMIN_SB" (
    "cod_tmsb"     TEXT COLLATE NOCASE,          -- 2
    "noresid_tmsb" TEXT COLLATE NOCASE
);

CREATE TABLE "TABMIN_SC" (
    "cod_tmsc"   TEXT COLLATE NOCASE,          -- 1
    "descr_tmsc" TEXT COLLATE NOCASE
);

CREATE TABLE "TABMIN_SD" (
    "cod_tmsd"   TEXT COLLATE NOCASE NOT NULL, -- 2
    "descR_tmsd" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "TABMIN_SD__CHIAVE" ON "TABMIN_SD" ("cod_tmsd");

CREATE TABLE "TABMIN_SE" (
    "cod_tmse"   TEXT COLLATE NOCASE NOT NULL, -- 1
    "descr_tmse" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "TABMIN_SE__CHIAVE" ON "TABMIN_SE" ("cod_tmse");

CREATE TABLE "TABMIN_SF" (
    "cod_tmsf"   TEXT COLLATE NOCASE NOT NULL, -- 2
    "descr_tmsf" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "TABMIN_SF__CHIAVE" ON "TABMIN_SF" ("cod_tmsf");

CREATE TABLE "TABMIN_SG" (
    "cod_tmsg"   TEXT COLLATE NOCASE,          -- 3
    "descr_tmsg" TEXT COLLATE NOCASE
);
CREATE INDEX "TABMIN_SG__CHIAVE1" ON "TABMIN_SG" ("cod_tmsg");
CREATE INDEX "TABMIN_SG__CHIAVE2" ON "TABMIN_SG" ("descr_tmsg", "cod_tmsg");

CREATE TABLE "TABMIN_PROV" (
    "codprov"  TEXT COLLATE NOCASE NOT NULL, -- 2
    "descprov" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "TABMIN_PROV__CHIAVE" ON "TABMIN_PROV" ("codprov");

CREATE TABLE "TABCOMUNI" (
    "COMUNE" TEXT COLLATE NOCASE NOT NULL,
    "PROV"   TEXT COLLATE NOCASE NOT NULL, -- 2
    "CODICE" TEXT COLLATE NOCASE NOT NULL  -- 4: cadastral code
);
CREATE UNIQUE INDEX "TABCOMUNI__CHIAVE" ON "TABCOMUNI" ("COMUNE", "PROV", "CODICE");

CREATE TABLE "TABhelpDIP" (
    "CAMPO"       TEXT COLLATE NOCASE NOT NULL, -- "DIP" table "T" field, e.g. DIP2T19
    "sequenza"    INTEGER NOT NULL,             -- order of the rows of one list
    "CODICE"      TEXT COLLATE NOCASE,          -- 2; blank on a continuation row
    "DESCRIZIONE" TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "TABhelpDIP__CHIAVE" ON "TABhelpDIP" ("CAMPO", "sequenza");
