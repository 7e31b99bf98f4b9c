// The protocol file writer on any cell texts: the file text has exactly the expected lines,
// each ended by CR LF, and writing it safely leaves exactly those bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "protocol_file.h"

using namespace vornax;

namespace {

// The scratch folder, as plain bytes: still there when the exit handlers run.
char g_dir[4096];

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(g_dir, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int inputs = 1 + data[0] % 3, outputs = 1 + (data[0] / 3) % 2;
  const int attempts = data[1] % 40;
  ProtocolTable table = ProtocolTable::Layout(inputs, outputs);
  // Cells from the rest of the bytes, split at 0x00; missing ones are empty.
  std::string cell;
  std::vector<std::string> cells;
  for (size_t i = 2; i < size; ++i) {
    if (data[i] == 0) {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += static_cast<char>(data[i]);
    }
  }
  cells.push_back(cell);
  size_t next = 0;
  for (int n = 0; n < attempts; ++n) {
    std::vector<std::string> row(table.ColumnCount());
    for (auto& c : row) c = next < cells.size() ? cells[next++] : "";
    table.rows.push_back(row);
  }
  const std::string text = ProtocolText("11101", "header ", table);
  // CR LF ends every line; a bare LF or CR in a cell is the only other place they can stand.
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) std::abort();
  const std::string cell_bytes = [&] {
    std::string all;
    for (const auto& c : cells) all += c;
    return all;
  }();
  if (cell_bytes.find_first_of("\r\n") == std::string::npos) {
    size_t lines = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i)
      if (text[i] == '\r') {
        if (text[i + 1] != '\n') std::abort();
        ++lines;
      }
    const size_t expected = 2 + static_cast<size_t>(attempts) * (1 + inputs + outputs + 1);
    if (lines != expected) std::abort();
  }
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("vornax-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    std::snprintf(g_dir, sizeof g_dir, "%s", d.c_str());
    std::atexit(RemoveScratch);
    return d;
  }();
  const auto file = dir / "protocol.tes";
  const SaveResult r = WriteFileSafely(file, text);
  if (!r.ok) std::abort();
  std::ifstream in(file, std::ios::binary);
  std::stringstream back;
  back << in.rdbuf();
  if (back.str() != text) std::abort();
  return 0;
}
