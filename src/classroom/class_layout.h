// The class folder as the teacher sees it: DIR/<класс>/<Фамилия Имя>/<code>.tes|.pro (a later
// session of the same box is "<code> (2).pro", "<code> (3).pro", …), and the walk that finds
// every protocol file under the folders named, reporting every place it could not read.
// Plain C++, no Qt: a worker thread may call it while the window stays responsive.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "workbench/protocol_file.h"

namespace vornax::classroom {

// Whose file it is, from the names of the folders it sits in. `student` is the folder that
// holds the file, `klass` the folder above it, `code` and `session` come from the file name.
// All are empty (session 0) when the file's name is not "<box code>[ (n)].tes|.pro".
struct Place {
  std::string klass;                          // UTF-8, as the folder is named ("7А")
  std::string student;                        // UTF-8 ("Иванова Мария")
  std::string code;                           // "22106"
  int session = 0;                            // 1 for "22106.pro", n for "22106 (n).pro"
  ProtocolKind kind = ProtocolKind::Testing;  // from the extension
  bool InLayout() const { return !code.empty(); }
};
Place PlaceOf(const std::string& path);

// What the walk will go through at most; past a limit it stops that branch and says so.
struct Limits {
  int maxDepth = 8;                         // folders below a folder named
  std::size_t maxEntries = 200000;          // directory entries looked at, all folders together
  std::size_t maxFiles = 20000;             // protocol files taken
  std::uint64_t maxFileBytes = 256u << 20;  // a larger protocol file is reported, not read
};

// A place that could not be read: the path and why, in Russian (the English for JSON).
struct Problem {
  std::string path;
  int line = 0;          // the line of the file when the file itself is wrong, else 0
  std::string reason;    // Russian, UTF-8
  std::string reasonEn;  // English, UTF-8
};

// A file larger than limits.maxFileBytes: not read, and why.
Problem TooLarge(const std::string& path, const Limits& limits);

// What the walk saw of a file without opening it: a file whose stamp is unchanged since the last
// walk has not been written since (a replaced file has a new inode, a rewritten one a new time).
struct Stamp {
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modified = 0, changed = 0;  // nanoseconds since 1970
  bool operator==(const Stamp&) const = default;
};

// The stamp of what `st` describes.
Stamp StampOf(const struct stat& st);

struct FoundFile {
  std::string path;
  Place place;
  Stamp stamp;
};

struct Walk {
  std::vector<FoundFile> files;   // in path order, each file once
  std::vector<Problem> problems;  // unreadable folders and files, dangling links, loops, FIFOs
};

// The *.tes and *.pro files named or under the folders named. Symbolic links are followed
// into plain files and folders, never round a loop, except a link to a folder one or two levels
// below a folder named (in place of a class's or a student's folder), which is reported; a file or
// folder reached twice (named twice, named and inside a folder named, or through a link) is taken
// once. Devices, FIFOs and sockets are never opened. `cancelled`, when given, is asked now and
// then: true ends the walk.
Walk FindProtocols(const std::vector<std::string>& paths, const Limits& limits = {},
                   const std::function<bool()>& cancelled = {});

}  // namespace vornax::classroom
