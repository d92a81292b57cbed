// Writes the empty template database from schema.sql and the reference rows of the *.tsv files
// of the data folders given after it (the committed rows, and those generated on the machine).
//
// A data file is named after its table. Its first line holds the column names, each further line
// one row, fields separated by a tab. "\N" alone is Null; "\t", "\n" and "\\" stand for a tab, a
// line break and a backslash. Rows are inserted in file order, which is the stored order that the
// tables without an index are listed in.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string &what)
{
    std::cerr << "mktemplate: " << what << "\n";
    std::exit(1);
}

void exec(sqlite3 *db, const std::string &sql, const std::string &where)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        fail(where + ": " + msg);
    }
}

std::vector<std::string> splitFields(const std::string &line)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == '\t') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Returns false for the Null marker.
bool unescape(const std::string &in, std::string &out)
{
    if (in == "\\N")
        return false;
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '\\' && i + 1 < in.size()) {
            char n = in[++i];
            out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
        } else {
            out += in[i];
        }
    }
    return true;
}

void loadTable(sqlite3 *db, const fs::path &file)
{
    const std::string table = file.stem().string();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        fail("cannot read " + file.string());
    std::string line;
    if (!std::getline(in, line))
        return;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const auto columns = splitFields(line);
    std::string sql = "INSERT INTO \"" + table + "\" (";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += (i ? ", \"" : "\"") + columns[i] + "\"";
    sql += ") VALUES (";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += i ? ", ?" : "?";
    sql += ")";
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        fail(file.string() + ": " + sqlite3_errmsg(db));
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const auto fields = splitFields(line);
        if (fields.size() != columns.size())
            fail(file.string() + ":" + std::to_string(lineNo) + ": expected " +
                 std::to_string(columns.size()) + " fields, found " +
                 std::to_string(fields.size()));
        std::string value;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (unescape(fields[i], value))
                sqlite3_bind_text(stmt, int(i + 1), value.c_str(), int(value.size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(stmt, int(i + 1));
        }
        if (sqlite3_step(stmt) != SQLITE_DONE)
            fail(file.string() + ":" + std::to_string(lineNo) + ": " + sqlite3_errmsg(db));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        fail("usage: mktemplate schema.sql output [datadir...]");
    const fs::path schemaFile = argv[1], output = argv[2];

    std::ifstream schemaIn(schemaFile, std::ios::binary);
    if (!schemaIn)
        fail("cannot read " + schemaFile.string());
    std::stringstream schema;
    schema << schemaIn.rdbuf();

    // Written under a temporary name and renamed at the end, so a failed build never leaves a
    // half-made template behind.
    const fs::path temp = output.string() + ".tmp";
    fs::remove(temp);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        fail("cannot create " + temp.string());
    exec(db, "PRAGMA journal_mode=DELETE", "journal mode");
    exec(db, "BEGIN", "begin");
    exec(db, schema.str(), schemaFile.string());

    for (int d = 3; d < argc; ++d) {
        const fs::path dataDir = argv[d];
        std::vector<fs::path> files;
        if (fs::is_directory(dataDir))
            for (const auto &entry : fs::directory_iterator(dataDir))
                if (entry.path().extension() == ".tsv")
                    files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto &f : files)
            loadTable(db, f);
    }
    exec(db, "COMMIT", "commit");
    exec(db, "VACUUM", "vacuum");
    sqlite3_close(db);
    fs::rename(temp, output);
    return 0;
}
