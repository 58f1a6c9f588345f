// A small CSV reader (RFC 4180: comma-separated, fields in double quotes may hold commas, quotes
// written twice and line breaks; rows end with CR LF or LF), to read back what the module writes.
#pragma once

#include <string>
#include <vector>

using CsvRows = std::vector<std::vector<std::string>>;

// False for a quote left open.
inline bool ReadCsv(const std::string& text, CsvRows& rows) {
  rows.clear();
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  bool any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    any = true;
    if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
      any = false;
    } else {
      field += c;
    }
  }
  if (quoted) return false;
  if (any || !field.empty() || !row.empty()) {
    row.push_back(field);
    rows.push_back(row);
  }
  return true;
}
