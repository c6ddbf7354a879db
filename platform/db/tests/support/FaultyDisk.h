#pragma once
// Faults of the disk under one database file, for tests: a file that the
// system lets only be read (as a write-protected file opens), or writes
// that fail as on a full disk. The faulty layer sits under every connection
// opened after installFaultyDisk(); a connection opened before it is left
// alone. Not thread-safe: set faults from the test's thread.

#include <QString>

#include <memory>

namespace tavix::db {
class Database;
}  // namespace tavix::db

namespace tavix::db::test {

enum class DiskFault {
    None,
    ReadOnly,  // opening for writing gives a read-only connection
    Full,      // every write fails with "database or disk is full"
};

// Makes the faulty layer the engine's default; once per process, later
// calls do nothing.
void installFaultyDisk();

// Files whose path begins with pathPrefix (the database and its journal)
// show fault from now on; DiskFault::None ends it. One fault at a time.
void setDiskFault(const QString& pathPrefix, DiskFault fault);

// Ends the fault when it goes out of scope.
class DiskFaultScope {
public:
    DiskFaultScope(const QString& pathPrefix, DiskFault fault)
    {
        installFaultyDisk();
        setDiskFault(pathPrefix, fault);
    }
    ~DiskFaultScope() { setDiskFault(QString(), DiskFault::None); }
    DiskFaultScope(const DiskFaultScope&) = delete;
    DiskFaultScope& operator=(const DiskFaultScope&) = delete;
};

// A database file that refuses every write, in one of the ways a user
// meets: write-protected, on a full disk, or with its write lock held by
// another connection (the program's connection waits 100 ms for it).
// connection() was opened while the refusal holds, as the program would
// hold it at start-up. The refusal ends when the object goes; the
// connection stays as it was opened (a read-only one stays read-only).
class RefusingDatabase {
public:
    enum Kind { ReadOnlyFile, DiskFull, Locked };
    RefusingDatabase(const QString& path, const QString& connect, Kind kind);
    ~RefusingDatabase();
    RefusingDatabase(const RefusingDatabase&) = delete;
    RefusingDatabase& operator=(const RefusingDatabase&) = delete;

    const std::shared_ptr<Database>& connection() const { return connection_; }
    // The engine's primary result code of a refused write.
    static int code(Kind kind);

private:
    QString path_;
    Kind kind_;
    std::shared_ptr<Database> holder_;  // the other connection of Locked
    std::shared_ptr<Database> connection_;
};

}  // namespace tavix::db::test
