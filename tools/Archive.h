#pragma once

#include "Bytes.h"

#include <map>
#include <string>

// The resource archive: entry name -> bytes. Written in name order with one fixed time
// stamp and fixed attributes, so that the same sources always give the same file.
namespace Archive {

void write(const std::string& path, const std::map<std::string, Bytes>& entries);
std::map<std::string, Bytes> read(const std::string& path);

} // namespace Archive
