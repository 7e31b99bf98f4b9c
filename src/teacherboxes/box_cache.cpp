/*
 * Keeps a map from a box file's path to its text and a stored reply, so a later lookup with the
 * same path and text gets the reply back. Read accepts a file only if it is within kCacheLimit,
 * starts with kMagic and parses exactly to its end; anything else gives an empty cache. Find marks
 * a hit as used and Put stores an entry as used. Write keeps only used entries, so paths not
 * looked up or put since Read are dropped at the next write.
 */
#include <unistd.h>

#include <fstream>
#include <system_error>

#include "storage/durable_file.h"
#include "teacherboxes/host_protocol.h"
#include "teacherboxes/teacher_boxes.h"
#include "teacherboxes/wire.h"

namespace vornax {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMagic = "vornax box cache 1";
constexpr std::size_t kCacheLimit = 32u << 20;  // a larger file is not read
constexpr std::size_t kEntriesLimit = 3 * kBoxFilesPerFolderLimit;

}  // namespace

BoxFileCache BoxFileCache::Read(const fs::path& file) {
  BoxFileCache cache;
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  // A missing, unreadable or oversized file gives an empty cache rather than an error.
  if (ec || size > kCacheLimit) return cache;
  std::ifstream in(file, std::ios::binary);
  std::string bytes(size, '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return cache;
  WireReader rd(bytes, kCacheLimit);
  if (rd.Text() != kMagic) return cache;
  // The count is bounded by kEntriesLimit before any entry is read.
  const std::size_t count = rd.Count(kEntriesLimit);
  std::map<std::string, Entry> entries;
  for (std::size_t i = 0; i < count && rd.ok(); ++i) {
    std::string path = rd.Text();
    Entry e;
    e.text = rd.Text();
    e.reply = rd.Text();
    entries[std::move(path)] = std::move(e);
  }
  // Entries are taken only when the reader finished exactly at the end; otherwise the cache stays
  // empty.
  if (rd.AtEnd()) cache.entries_ = std::move(entries);
  return cache;
}

bool BoxFileCache::Write(const fs::path& file) const {
  WireWriter w;
  w.Text(kMagic);
  std::uint32_t count = 0;
  for (const auto& [path, e] : entries_) count += e.used ? 1 : 0;
  w.U32(count);
  for (const auto& [path, e] : entries_) {
    if (!e.used) continue;
    w.Text(path);
    w.Text(e.text);
    w.Text(e.reply);
  }
  const std::string bytes = w.Take();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  return WriteFileSafely(file, bytes).ok;
}

const std::string* BoxFileCache::Find(const fs::path& file, const std::string& text) {
  const auto at = entries_.find(file.string());
  // A hit needs both the same path and the same text, so an edited file misses.
  if (at == entries_.end() || at->second.text != text) return nullptr;
  at->second.used = true;
  return &at->second.reply;
}

void BoxFileCache::Put(const fs::path& file, std::string text, std::string reply) {
  // At kEntriesLimit entries a new path is not added, while an existing path is still overwritten.
  if (entries_.size() >= kEntriesLimit && !entries_.count(file.string())) return;
  entries_[file.string()] = {std::move(text), std::move(reply), true};
}

}  // namespace vornax
