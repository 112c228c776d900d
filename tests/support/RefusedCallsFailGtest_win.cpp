// In every GoogleTest program of the Windows build: a call into Windows that
// Windows would refuse (see platform/Win32Calls.h) fails the test that made
// it, although Wine would have taken it.

#include "platform/Win32Calls.h"

#include <gtest/gtest.h>

namespace {

void FailTheTest(const velkrin::win32::Refusal &refusal) {
  ADD_FAILURE() << "Windows refuses this " << refusal.call << ": " << refusal.rule;
}

const velkrin::win32::RefusalHook previous = velkrin::win32::SetRefusalHook(&FailTheTest);

} // namespace
