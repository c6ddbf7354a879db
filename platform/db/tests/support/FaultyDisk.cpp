/*
 * Slips a layer between SQLite and the system's file access that can make one database's files
 * refuse writes. Installing it registers a copy of the default VFS whose open function wraps each
 * file; the wrapped file's calls go on to the real file, except for writes under a full-disk
 * fault. One shared State holds the fault and the path prefix, which is matched against a file's
 * name as it is opened. RefusingDatabase therefore sets up the refusal first and opens its
 * connection afterwards.
 */
#include "platform/db/tests/support/FaultyDisk.h"

#include "platform/db/Database.h"

#include <QFile>

#include <cstring>

#include <sqlite3.h>

namespace tavix::db::test {

namespace {

struct State {
    // Null until the layer is installed, which is how a repeated installation is recognised.
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    QByteArray prefix;
    DiskFault fault = DiskFault::None;
};

State& state()
{
    static State s;
    return s;
}

// Our file: the real file's handle follows it in the same allocation.
struct File {
    // Must stay first: SQLite passes only a sqlite3_file pointer, which is cast back to File.
    sqlite3_file base;
    bool target;
};

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1);
}
// The match is fixed at opening but the fault is read on each call, so clearing it lets an already
// open file write again.
bool faulty(sqlite3_file* f, DiskFault fault)
{
    return reinterpret_cast<File*>(f)->target && state().fault == fault;
}

int xClose(sqlite3_file* f)
{
    return real(f)->pMethods->xClose(real(f));
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off)
{
    return real(f)->pMethods->xRead(real(f), p, n, off);
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off)
{
    if (faulty(f, DiskFault::Full))
        return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), p, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int l)
{
    return real(f)->pMethods->xLock(real(f), l);
}
int xUnlock(sqlite3_file* f, int l)
{
    return real(f)->pMethods->xUnlock(real(f), l);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int i, int size, int extend, void volatile** p)
{
    return real(f)->pMethods->xShmMap(real(f), i, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int del)
{
    return real(f)->pMethods->xShmUnmap(real(f), del);
}
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p)
{
    return real(f)->pMethods->xFetch(real(f), off, n, p);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p)
{
    return real(f)->pMethods->xUnfetch(real(f), off, p);
}

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    State& s = state();
    auto* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose even after a failed open unless pMethods is null, so it stays null until
    // the real open has succeeded.
    file->base.pMethods = nullptr;
    // Temporary files may come without a name. The prefix match also takes in companion files:
    // "a.db" matches "a.db-journal".
    file->target = name && !s.prefix.isEmpty() && std::strncmp(name, s.prefix.constData(), s.prefix.size()) == 0;
    // Dropping CREATE as well means a missing database fails to open instead of being made.
    if (file->target && s.fault == DiskFault::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    const int rc = s.real->xOpen(s.real, name, real(f), flags, outFlags);
    if (rc == SQLITE_OK) {
        file->base.pMethods = &s.methods;
    } else if (real(f)->pMethods) {
        // SQLite sees our null pMethods and will not call xClose, so a real handle that still
        // wants closing is closed here.
        real(f)->pMethods->xClose(real(f));
    }
    return rc;
}

}  // namespace

void installFaultyDisk()
{
    State& s = state();
    // A second run would find this layer as the default and make it forward to itself without end.
    if (s.real)
        return;
    s.real = sqlite3_vfs_find(nullptr);
    s.vfs = *s.real;
    s.vfs.pNext = nullptr;
    s.vfs.zName = "tavix-faulty-disk";
    // SQLite allocates this many bytes per file, so both our header and the real handle must fit.
    s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
    s.vfs.xOpen = xOpen;
    // Version 3 promises the shared-memory and fetch entries, so the real file's methods must have
    // them too.
    s.methods = sqlite3_io_methods{3,
                                   xClose,
                                   xRead,
                                   xWrite,
                                   xTruncate,
                                   xSync,
                                   xFileSize,
                                   xLock,
                                   xUnlock,
                                   xCheckReservedLock,
                                   xFileControl,
                                   xSectorSize,
                                   xDeviceCharacteristics,
                                   xShmMap,
                                   xShmLock,
                                   xShmBarrier,
                                   xShmUnmap,
                                   xFetch,
                                   xUnfetch};
    sqlite3_vfs_register(&s.vfs, 1);
}

void setDiskFault(const QString& pathPrefix, DiskFault fault)
{
    State& s = state();
    s.prefix = fault == DiskFault::None ? QByteArray() : QFile::encodeName(pathPrefix);
    s.fault = fault;
}

RefusingDatabase::RefusingDatabase(const QString& path, const QString& connect, Kind kind) : path_(path), kind_(kind)
{
    installFaultyDisk();
    switch (kind) {
    case ReadOnlyFile:
        // The permissions alone do not stop a superuser: the faulty layer
        // opens the file as the system opens a write-protected one.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        setDiskFault(path, DiskFault::ReadOnly);
        break;
    case DiskFull: setDiskFault(path, DiskFault::Full); break;
    case Locked:
        holder_ = Database::open(path, connect);
        // BEGIN IMMEDIATE takes the write lock at once, without changing any data.
        holder_->executeScript(QStringLiteral("BEGIN IMMEDIATE"));
        Database::setBusyTimeout(100);
        break;
    }
    connection_ = Database::open(path, connect);
    Database::setBusyTimeout(5000);
}

// Runs before the member connection_ is released, so that connection may still be open while the
// lock, fault and permissions are undone. The permissions become a fixed set, not the ones found
// at the start.
RefusingDatabase::~RefusingDatabase()
{
    if (holder_) {
        holder_->executeScript(QStringLiteral("ROLLBACK"));
        holder_->close();
    }
    setDiskFault(QString(), DiskFault::None);
    if (kind_ == ReadOnlyFile)
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

int RefusingDatabase::code(Kind kind)
{
    // An extended result code must be cut to its low byte before comparing: 261 & 0xFF = 5, which
    // is SQLITE_BUSY.
    switch (kind) {
    case ReadOnlyFile: return SQLITE_READONLY;
    case DiskFull: return SQLITE_FULL;
    case Locked: return SQLITE_BUSY;
    }
    return SQLITE_OK;
}

}  // namespace tavix::db::test
