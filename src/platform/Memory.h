#pragma once

#include <string>

namespace velkrin {

// Asks the system to back the reserved room of a big buffer (a whole file
// read at once, a file's new content) with large memory pages before it is
// written. A buffer of many megabytes then costs a few page faults instead
// of one for every 4 KiB, which on some machines (virtual ones above all)
// costs more than reading the file. Nothing happens for small buffers or
// where the system has no such pages; the buffer's content is not touched.
void PreferLargePages(std::string &reserved);

} // namespace velkrin
