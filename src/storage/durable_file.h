// Durable files: every byte the program keeps goes through here. An open file is owned by one
// FileHandle and closed exactly once; writes are whole or reported; a file and the folder that
// names it are synced before a write counts as done; a file is replaced only by renaming a
// complete, synced temporary file over it. Failures carry the path and a Russian reason
// (SystemReason).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace vornax {

// The outcome of writing a file. On failure `path` is the file concerned and `reason` why, in
// UTF-8 (SystemReason: Russian for the usual causes); the old file, if any, is left as it was.
struct SaveResult {
  bool ok = false;
  std::filesystem::path path;
  std::string reason;
  int error = 0;                // the errno behind `reason`; 0 when ok
  std::string Message() const;  // "<path>: <reason>", empty when ok

  static SaveResult Failed(const std::filesystem::path& path, int err);  // reason from `err`
  static SaveResult Written(const std::filesystem::path& path);
};

// An open file descriptor, closed when the handle goes.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept : fd_(other.Release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release();
  // Closes now: 0, or the errno of a failed close (a late write error of some file systems).
  int Close();

 private:
  int fd_ = -1;
};

// Writes all of `bytes`, going on after short writes and signals: 0, or the errno.
int WriteAll(int fd, std::string_view bytes);

// fsync / fdatasync through the sync call below: 0, or the errno.
int SyncFile(int fd);
int SyncData(int fd);
// Makes new or removed names in `folder` survive a power cut: 0, or the errno. A file system
// that cannot sync a folder (EINVAL) counts as done.
int SyncFolder(const std::filesystem::path& folder);

// The call that syncs a file; the system's fsync unless a test slows it down. `data` tells
// fdatasync from fsync.
using SyncCall = int (*)(int fd, bool data);
void SetSyncCall(SyncCall call);  // nullptr: the system's

// Writes `bytes` to `path` safely: into a new file in the same directory, synced and renamed
// over `path` only when everything was written and closed, then the directory is synced so
// that the new name survives a power cut. On any failure the temporary file is removed; only a
// failure to sync the directory comes after the new file is already in place. The temporary
// file is ".<name>.<pid>-<n>.m<machine>.tmp"; stale ones of dead processes in that folder are
// removed first (RemoveStaleTempFiles). When `path` is a symbolic link (or a chain of them), the
// file at its end is written (and created if the link dangles), its temporary file made next to it,
// and the link kept; the result then names that file. A loop of links fails with ELOOP and writes
// nothing.
SaveResult WriteFileSafely(const std::filesystem::path& path, const std::string& bytes);

// Makes `path` a new empty file, as a claim on its name: never a link followed, never a file
// that is there already taken. 0, or the errno (EEXIST: the name is taken).
int CreateEmptyFile(const std::filesystem::path& path);

// As WriteFileSafely, but a link at `path` is never followed: the new file takes the link's
// place. For a class folder, where another computer's links must lead nowhere.
SaveResult WriteFileInPlace(const std::filesystem::path& path, const std::string& bytes);

// Writes `bytes` under the first free name of stem + ext, stem + " (2)" + ext, … in `folder`
// (created when needed): first into a hidden synced file, then linked to the free name, so an
// existing file is never replaced and no name ever shows a half-written file.
SaveResult WriteNewFile(const std::filesystem::path& folder, const std::string& stem,
                        const std::string& ext, const std::string& bytes);

// A new file written piece by piece and then given the first free name, as WriteNewFile does;
// abandoned (its hidden file removed) unless committed.
class NewFile {
 public:
  NewFile(std::filesystem::path folder, std::string stem, std::string ext);
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Creates the folder when needed and the hidden file; 0 or the errno.
  int Begin();
  int Append(std::string_view bytes);  // 0 or the errno
  SaveResult Commit();                 // synced, closed, linked to the first free name
  void Abandon();
  const std::filesystem::path& FirstName() const { return first_; }

 private:
  std::filesystem::path folder_;
  std::string stem_, ext_;
  std::filesystem::path first_, temp_;
  FileHandle fd_;
};

// Removes from `folder` the temporary files ".<name>.<pid>-<n>.m<machine>.tmp" that a save of
// a process of this computer which no longer runs left behind (a kill in the middle of a
// save), whoever the file system says owns them (a share mounted with one owner for all files);
// and nothing else: not those of running processes, not another computer's (a class folder),
// not links. An older name without the machine (".<name>.<pid>-<n>.tmp") goes only when it is
// this account's. Returns how many went.
int RemoveStaleTempFiles(const std::filesystem::path& folder);

// Whether `name` is such a temporary file name; its process id in `pid`, the computer's 8 hex
// digits in `machine` (empty in an older name).
bool IsSaveTempName(const std::string& name, pid_t* pid, std::string* machine = nullptr);

// The account's home folder: $HOME when set and absolute, else the one the password database
// gives; empty when neither is known.
std::filesystem::path HomeFolder();

}  // namespace vornax
