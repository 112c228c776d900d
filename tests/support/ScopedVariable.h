#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace velkrin::test {

// Sets an environment variable (or removes it, for a null value) for the
// life of the object, then puts back what was there.
class ScopedVariable {
public:
  ScopedVariable(const char *name, const char *value) : name_(name) {
    if (const char *old = std::getenv(name))
      saved_ = old;
    Set(name_, value);
  }
  ~ScopedVariable() { Set(name_, saved_ ? saved_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable &) = delete;
  ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
  static void Set(const std::string &name, const char *value) {
#ifdef _WIN32
    _putenv_s(name.c_str(), value ? value : "");
#else
    if (value)
      ::setenv(name.c_str(), value, 1);
    else
      ::unsetenv(name.c_str());
#endif
  }

  std::string name_;
  std::optional<std::string> saved_;
};

} // namespace velkrin::test
