#include "settings/SettingsStore.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "settings/ProfileDocument.h"
#include "settings/ProfileFile.h"
#include "settings/ProfileInteger.h"

#include <cstdint>
#include <new>
#include <optional>
#include <utility>

namespace velkrin {

namespace {

// The launcher's own file has a few dozen short lines. Larger hand-made ones
// are read up to this size; a bigger file is not read at all (it reads as
// empty and is never replaced), so that it cannot fill the memory: reading
// and changing it holds about three copies of it at once.
constexpr std::uint64_t kLargestFile = std::uint64_t{128} << 20;

} // namespace

struct SettingsStore::Impl {
  ProfileDocument written; // the file as Open() read it, with the commits since
  ProfileDocument staged;  // that, with the changes staged since
  // A UTF-16 file is worked on as UTF-8 and written back as it came.
  ProfileFileForm form = ProfileFileForm::Bytes;
  std::string oddByte;
  // Why the file was not read, when it exists but could not be read.
  std::optional<IoResult> notRead;
  IoResult lastWrite;
};

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)), impl_(std::make_unique<Impl>()) {}

SettingsStore::~SettingsStore() = default;

void SettingsStore::Open() {
  impl_->notRead.reset();
  try {
    WholeFile read = ReadWholeFile(file_, kLargestFile);
    if (!read.result.ok() && !read.missing)
      impl_->notRead = read.result;
    ProfileFileText text = DecodeProfileFile(read.result.ok() ? std::move(read.bytes) : std::string());
    impl_->form = text.form;
    impl_->oddByte = std::move(text.oddByte);
    impl_->written = ProfileDocument(std::move(text.text));
  } catch (const std::bad_alloc &) {
    impl_->notRead = IoResult::openFailed("Not enough memory");
    impl_->form = ProfileFileForm::Bytes;
    impl_->oddByte.clear();
    impl_->written = ProfileDocument();
  }
  impl_->staged = impl_->written;
}

const std::filesystem::path &SettingsStore::path() const { return file_; }

std::string SettingsStore::ReadString(std::string_view section, std::string_view key,
                                      const std::string &defaultValue) const {
  std::optional<std::string> value = impl_->staged.Get(section, key);
  if (!value)
    return defaultValue;
  if (impl_->staged.encoding() == ProfileEncoding::Utf8)
    return std::move(*value);
  return Utf8FromAnsi(*value);
}

bool SettingsStore::HasKey(std::string_view section, std::string_view key) const {
  return impl_->staged.Has(section, key);
}

int SettingsStore::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  const std::optional<std::string> value = impl_->staged.Get(section, key);
  return value ? ProfileIntegerOr(*value, defaultValue) : defaultValue;
}

bool SettingsStore::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

namespace {

// Takes an edit into the staged document.
bool Stage(ProfileDocument::Edit edit, ProfileDocument &staged, IoResult &result) {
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
  staged = ProfileDocument(std::move(edit.bytes));
  result = IoResult::success();
  return true;
}

} // namespace

bool SettingsStore::StageString(std::string_view section, std::string_view key, std::string_view value) {
  try {
    ProfileDocument &staged = impl_->staged;
    if (staged.encoding() == ProfileEncoding::Utf8)
      return Stage(staged.WithString(section, key, value), staged, impl_->lastWrite);
    const AnsiString inCodePage = AnsiFromUtf8(value);
    if (Utf8FromAnsi(inCodePage) == value)
      return Stage(staged.WithString(section, key, inCodePage), staged, impl_->lastWrite);
    // The code page cannot carry the value: the file becomes UTF-8.
    const ProfileDocument utf8(std::string(kUtf8ByteOrderMark) + Utf8FromAnsi(staged.bytes()));
    return Stage(utf8.WithString(section, key, value), staged, impl_->lastWrite);
  } catch (const std::bad_alloc &) {
    impl_->lastWrite = IoResult::failed("Not enough memory");
    return false;
  }
}

bool SettingsStore::StageInteger(std::string_view section, std::string_view key, int value) {
  return StageString(section, key, FormatProfileInteger(value));
}

bool SettingsStore::StageBool(std::string_view section, std::string_view key, bool value) {
  return StageString(section, key, FormatProfileBool(value));
}

bool SettingsStore::StageDeleteKey(std::string_view section, std::string_view key) {
  try {
    return Stage(impl_->staged.WithoutKey(section, key), impl_->staged, impl_->lastWrite);
  } catch (const std::bad_alloc &) {
    impl_->lastWrite = IoResult::failed("Not enough memory");
    return false;
  }
}

bool SettingsStore::Commit() {
  Impl &d = *impl_;
  if (d.staged.bytes() == d.written.bytes()) {
    d.lastWrite = IoResult::success();
    return true;
  }
  if (d.notRead) {
    d.lastWrite = *d.notRead;
  } else if (d.form == ProfileFileForm::Bytes) {
    d.lastWrite = ReplaceFileAtomically(file_, d.staged.bytes());
  } else {
    try {
      d.lastWrite = ReplaceFileAtomically(file_, EncodeProfileFile(d.form, d.staged.bytes(), d.oddByte));
    } catch (const std::bad_alloc &) {
      d.lastWrite = IoResult::failed("Not enough memory");
    }
  }
  if (!d.lastWrite.ok()) {
    d.staged = d.written;
    return false;
  }
  d.written = d.staged;
  return true;
}

bool SettingsStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  return StageString(section, key, value) && Commit();
}

bool SettingsStore::WriteInteger(std::string_view section, std::string_view key, int value) {
  return StageInteger(section, key, value) && Commit();
}

bool SettingsStore::WriteBool(std::string_view section, std::string_view key, bool value) {
  return StageBool(section, key, value) && Commit();
}

bool SettingsStore::DeleteKey(std::string_view section, std::string_view key) {
  return StageDeleteKey(section, key) && Commit();
}

const IoResult &SettingsStore::lastWriteResult() const { return impl_->lastWrite; }

} // namespace velkrin
