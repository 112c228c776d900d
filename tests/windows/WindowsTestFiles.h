#pragma once

// Small file helpers for the Windows-only tests, and the system's API they
// all use.

#include "support/FileBytes.h"
#include "support/TemporaryFolder.h"

#include <windows.h>

namespace velkrin::testing {

// A fresh temporary folder whose name holds Russian letters and a blank, as
// the user's folders may.
class TempFolder : public test::TemporaryFolder {
public:
  TempFolder() : test::TemporaryFolder(L"velkrin тест") {}
};

using test::ReadBytes;
using test::WriteBytes;

} // namespace velkrin::testing
