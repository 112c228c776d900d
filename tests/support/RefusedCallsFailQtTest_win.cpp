// In every QtTest program of the Windows build: a call into Windows that
// Windows would refuse (see platform/Win32Calls.h) fails the test function
// that made it, although Wine would have taken it.

#include "platform/Win32Calls.h"

#include <QTest>

#include <string>

namespace {

void FailTheTest(const velkrin::win32::Refusal &refusal) {
  const std::string message = std::string("Windows refuses this ") + refusal.call + ": " + refusal.rule;
  QTest::qFail(message.c_str(), __FILE__, __LINE__);
}

const velkrin::win32::RefusalHook previous = velkrin::win32::SetRefusalHook(&FailTheTest);

} // namespace
