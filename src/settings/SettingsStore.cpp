#include "settings/SettingsStore.h"

#include "platform/CodePage.h"
#include "settings/AtomicFile.h"
#include "settings/ProfileDocument.h"
#include "settings/ProfileInteger.h"

#include <cstdint>
#include <new>
#include <utility>

namespace velkrin {

namespace {

// No settings file comes near this; a bigger file is not read (it reads as
// empty, like an unreadable one) rather than filling the memory.
constexpr std::uint64_t kLargestFile = 512u << 20;

} // namespace

struct SettingsStore::Impl {
  ProfileDocument document; // the file as Open() read it, with the writes since
  IoResult lastWrite;
};

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)), impl_(std::make_unique<Impl>()) {}

SettingsStore::~SettingsStore() = default;

void SettingsStore::Open() {
  // A missing or unreadable file, or a folder at its path, reads as empty:
  // every value then has its default.
  try {
    std::optional<std::string> bytes = ReadWholeFile(file_, kLargestFile);
    impl_->document = ProfileDocument(bytes ? std::move(*bytes) : std::string());
  } catch (const std::bad_alloc &) {
    impl_->document = ProfileDocument();
  }
}

const std::filesystem::path &SettingsStore::path() const { return file_; }

std::string SettingsStore::ReadString(std::string_view section, std::string_view key,
                                      const std::string &defaultValue) const {
  std::optional<std::string> value = impl_->document.Get(section, key);
  if (!value)
    return defaultValue;
  if (impl_->document.encoding() == ProfileEncoding::Utf8)
    return std::move(*value);
  return Utf8FromAnsi(*value);
}

bool SettingsStore::HasKey(std::string_view section, std::string_view key) const {
  return impl_->document.Has(section, key);
}

int SettingsStore::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  const std::optional<std::string> value = impl_->document.Get(section, key);
  return value ? ProfileIntegerOr(*value, defaultValue) : defaultValue;
}

bool SettingsStore::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

namespace {

// Puts an edit into effect: the file is replaced first, and only when that
// worked does the document take the new bytes.
bool Apply(ProfileDocument::Edit edit, const std::filesystem::path &file, ProfileDocument &document, IoResult &result) {
  switch (edit.outcome) {
  case ProfileDocument::Outcome::Unchanged:
    result = IoResult::success();
    return true;
  case ProfileDocument::Outcome::Refused:
    result = IoResult::failed("The value cannot be stored in a settings file");
    return false;
  case ProfileDocument::Outcome::Changed:
    break;
  }
  result = ReplaceFileAtomically(file, edit.bytes);
  if (!result.ok())
    return false;
  document = ProfileDocument(std::move(edit.bytes));
  return true;
}

} // namespace

bool SettingsStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  try {
    const ProfileDocument &document = impl_->document;
    if (document.encoding() == ProfileEncoding::Utf8)
      return Apply(document.WithString(section, key, value), file_, impl_->document, impl_->lastWrite);
    const AnsiString inCodePage = AnsiFromUtf8(value);
    if (Utf8FromAnsi(inCodePage) == value)
      return Apply(document.WithString(section, key, inCodePage), file_, impl_->document, impl_->lastWrite);
    // The code page cannot carry the value: the file becomes UTF-8.
    const ProfileDocument utf8(std::string(kUtf8ByteOrderMark) + Utf8FromAnsi(document.bytes()));
    return Apply(utf8.WithString(section, key, value), file_, impl_->document, impl_->lastWrite);
  } catch (const std::bad_alloc &) {
    impl_->lastWrite = IoResult::failed("Not enough memory");
    return false;
  }
}

bool SettingsStore::WriteInteger(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, FormatProfileInteger(value));
}

bool SettingsStore::WriteBool(std::string_view section, std::string_view key, bool value) {
  return WriteString(section, key, FormatProfileBool(value));
}

bool SettingsStore::DeleteKey(std::string_view section, std::string_view key) {
  try {
    return Apply(impl_->document.WithoutKey(section, key), file_, impl_->document, impl_->lastWrite);
  } catch (const std::bad_alloc &) {
    impl_->lastWrite = IoResult::failed("Not enough memory");
    return false;
  }
}

const IoResult &SettingsStore::lastWriteResult() const { return impl_->lastWrite; }

} // namespace velkrin
