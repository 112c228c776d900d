#include "settings/SettingsStore.h"

#include "platform/AnsiText.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Unicode.h"
#include "settings/ProfileDocument.h"
#include "settings/ProfileFile.h"
#include "settings/ProfileInteger.h"

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkrin {

namespace {

// The launcher's own file has a few dozen short lines. Larger hand-made ones
// are read up to this size; a bigger file is not read at all (it reads as
// empty and is never replaced), so that it cannot fill the memory: reading
// and changing it holds up to three copies of it at once (a UTF-16 file,
// or one that turns into UTF-8).
constexpr std::uint64_t kLargestFile = std::uint64_t{128} << 20;

// Texts on their way into the file: a lone surrogate, which neither the code
// page nor UTF-8 can carry, becomes '?'.
std::u16string WellFormed(std::u16string_view text) {
  std::u16string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (StartsSurrogatePair(out, i))
      ++i;
    else if (IsSurrogate(out[i]))
      out[i] = u'?';
  }
  return out;
}

// The start of a text that a reader gets: kProfileStringLimit UTF-16 units,
// never ending inside a surrogate pair.
std::u16string CutText(std::u16string text) {
  constexpr std::size_t limit = ProfileDocument::kProfileStringLimit;
  if (text.size() > limit) {
    text.resize(StartsSurrogatePair(text, limit - 1) ? limit - 1 : limit);
  }
  return text;
}

// Names in a file of the code page: nothing when one does not fit it (then
// it stands in no such file).
struct AnsiNames {
  std::optional<AnsiString> section;
  std::optional<AnsiString> key;
  bool fit() const { return section && key; }
};

AnsiNames NamesInCodePage(std::u16string_view section, std::u16string_view key) {
  return {AnsiIfItFits(section), AnsiIfItFits(key)};
}

// A value staged since the last commit, as the caller gave it. In a file of
// the code page, its texts are also kept in the code page, each converted
// (and so tested) once when it was staged; a text the code page lacks turns
// the file into UTF-8 at the commit.
struct PendingChange {
  std::u16string section;
  std::u16string key;
  std::optional<std::u16string> value; // nothing: delete the key
  AnsiNames ansiNames;
  std::optional<AnsiString> ansiValue;
  bool fitsCodePage() const { return ansiNames.fit() && (!value || ansiValue); }
};

// The bytes of a whole file of the code page in UTF-8, when it turns UTF-8.
std::string Utf8FromCodePageFile(std::string_view bytes) { return Utf8FromUtf16(Utf16FromAnsiBytes(bytes)); }

} // namespace

struct SettingsStore::Impl {
  // The file as open() read it, with the commits since.
  ProfileDocument written;
  // The changes staged since, made in one pass over the file at the commit
  // (so that a close of many values costs one pass, however big the file).
  std::vector<PendingChange> pending;
  // A UTF-16 file is worked on as UTF-8 and written back as it came.
  ProfileFileForm form = ProfileFileForm::Bytes;
  std::string oddByte;
  // Why the file was not read, when it exists but could not be read.
  std::optional<IoResult> notRead;
  IoResult lastWrite;

  const PendingChange *FindPending(std::u16string_view section, std::u16string_view key) const {
    for (auto change = pending.rbegin(); change != pending.rend(); ++change)
      if (SameProfileName(change->section, section) && SameProfileName(change->key, key))
        return &*change;
    return nullptr;
  }

  // The document of the file as it is now.
  const ProfileDocument &Written() const { return written; }

  bool InCodePage() const { return Written().encoding() == ProfileEncoding::CodePage; }

  // The file's value as a reader gets it, decoded once from the file's
  // encoding. Names are looked for in that encoding: `ansi` are the names in
  // the code page for a file of the code page (a name the code page cannot
  // carry stands in no such file). Bytes that are no UTF-8 in a UTF-8 file
  // come out as U+FFFD, as any reader of UTF-8 gets them.
  std::optional<std::u16string> WrittenText(std::u16string_view section, std::u16string_view key,
                                            const AnsiNames &ansi) const {
    const ProfileDocument &document = Written();
    if (document.encoding() == ProfileEncoding::Utf8) {
      const std::optional<std::string> raw = document.get(Utf8FromUtf16(section), Utf8FromUtf16(key));
      if (!raw)
        return std::nullopt;
      return Utf16FromUtf8(*raw);
    }
    if (!ansi.fit())
      return std::nullopt;
    const std::optional<std::string> raw = document.get(ansi.section->bytes(), ansi.key->bytes());
    if (!raw)
      return std::nullopt;
    return Utf16FromAnsiBytes(*raw);
  }

  // Whether the file holds a line of the key, also one without a value.
  bool WrittenKeyLine(std::u16string_view section, std::u16string_view key, const AnsiNames &ansi) const {
    const ProfileDocument &document = Written();
    if (document.encoding() == ProfileEncoding::Utf8)
      return document.hasKeyLine(Utf8FromUtf16(section), Utf8FromUtf16(key));
    return ansi.fit() && document.hasKeyLine(ansi.section->bytes(), ansi.key->bytes());
  }

  // The value as a reader would get it from the file after the commit.
  std::optional<std::u16string> Text(std::u16string_view section, std::u16string_view key) const {
    if (const PendingChange *change = FindPending(section, key)) {
      if (!change->value)
        return std::nullopt;
      return CutText(*change->value);
    }
    const AnsiNames ansi = InCodePage() ? NamesInCodePage(section, key) : AnsiNames{};
    return WrittenText(section, key, ansi);
  }

  void Forget(std::u16string_view section, std::u16string_view key) {
    std::erase_if(pending, [&](const PendingChange &change) {
      return SameProfileName(change.section, section) && SameProfileName(change.key, key);
    });
  }

  // The written document with every pending change, in the encoding it
  // needs: a file in the code page becomes UTF-8 (with its mark) when a
  // name or value comes that the code page cannot carry.
  ProfileDocument::Edit Changed() const {
    const ProfileDocument &document = Written();
    bool needsUtf8 = false;
    if (document.encoding() == ProfileEncoding::CodePage)
      for (const PendingChange &change : pending)
        needsUtf8 = needsUtf8 || !change.fitsCodePage();
    const bool utf8 = needsUtf8 || document.encoding() == ProfileEncoding::Utf8;
    std::vector<std::string> converted; // the texts in UTF-8, kept alive for the changes
    if (utf8) {
      converted.reserve(pending.size() * 3);
      for (const PendingChange &change : pending) {
        converted.push_back(Utf8FromUtf16(change.section));
        converted.push_back(Utf8FromUtf16(change.key));
        converted.push_back(change.value ? Utf8FromUtf16(*change.value) : std::string());
      }
    }
    std::vector<ProfileDocument::Change> changes;
    changes.reserve(pending.size());
    for (std::size_t i = 0; i < pending.size(); ++i) {
      const PendingChange &change = pending[i];
      ProfileDocument::Change out;
      if (utf8) {
        out.section = converted[3 * i];
        out.key = converted[3 * i + 1];
        if (change.value)
          out.value = converted[3 * i + 2];
      } else {
        out.section = change.ansiNames.section->bytes();
        out.key = change.ansiNames.key->bytes();
        if (change.value)
          out.value = change.ansiValue->bytes();
      }
      changes.push_back(out);
    }
    if (!needsUtf8)
      return document.withChanges(changes);
    // The whole file turns UTF-8; nothing else in it changes.
    const ProfileDocument asUtf8(std::string(kUtf8ByteOrderMark) + Utf8FromCodePageFile(document.bytes()));
    ProfileDocument::Edit edit = asUtf8.withChanges(changes);
    if (edit.outcome == ProfileDocument::Outcome::Unchanged)
      edit = {ProfileDocument::Outcome::Changed, asUtf8.bytes()};
    return edit;
  }
};

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)), impl_(std::make_unique<Impl>()) {}

SettingsStore::~SettingsStore() = default;

void SettingsStore::open() {
  impl_->notRead.reset();
  impl_->pending.clear();
  try {
    impl_->written = ProfileDocument(); // the old file's memory first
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
}

const std::filesystem::path &SettingsStore::path() const { return file_; }

namespace {

// A value as Windows' profile functions give it: a C string, which ends at
// the first NUL the line holds.
std::u16string UpToNul(std::u16string value) {
  if (const std::size_t nul = value.find(u'\0'); nul != std::u16string::npos)
    value.resize(nul);
  return value;
}

} // namespace

std::u16string SettingsStore::readString(std::u16string_view section, std::u16string_view key,
                                         std::u16string_view defaultValue) const {
  std::optional<std::u16string> value = impl_->Text(section, key);
  return value ? UpToNul(std::move(*value)) : std::u16string(defaultValue);
}

bool SettingsStore::hasKey(std::u16string_view section, std::u16string_view key) const {
  return impl_->Text(section, key).has_value();
}

int SettingsStore::readInteger(std::u16string_view section, std::u16string_view key, int defaultValue) const {
  const std::optional<std::u16string> value = impl_->Text(section, key);
  return value ? ProfileIntegerOr(UpToNul(*value), defaultValue) : defaultValue;
}

bool SettingsStore::readBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const {
  return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool SettingsStore::stageString(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  Impl &d = *impl_;
  if (!ProfileDocument::canStand(section, key, value)) {
    d.lastWrite = IoResult::failed("The value cannot be stored in a settings file");
    return false;
  }
  try {
    PendingChange change{WellFormed(section), WellFormed(key), WellFormed(value), {}, {}};
    if (d.InCodePage())
      change.ansiNames = NamesInCodePage(change.section, change.key);
    d.Forget(change.section, change.key);
    // A value that reads as the file's own stays as its bytes are: a value
    // the player did not change is not rewritten (not with U+FFFD for bytes
    // that are no UTF-8, nor cut to the reader's length).
    if (d.WrittenText(change.section, change.key, change.ansiNames) != change.value) {
      if (d.InCodePage())
        change.ansiValue = AnsiIfItFits(*change.value);
      d.pending.push_back(std::move(change));
    }
    d.lastWrite = IoResult::success();
    return true;
  } catch (const std::bad_alloc &) {
    d.lastWrite = IoResult::failed("Not enough memory");
    return false;
  }
}

bool SettingsStore::stageInteger(std::u16string_view section, std::u16string_view key, int value) {
  return stageString(section, key, FormatProfileInteger(value));
}

bool SettingsStore::stageBool(std::u16string_view section, std::u16string_view key, bool value) {
  return stageString(section, key, FormatProfileBool(value));
}

bool SettingsStore::stageDeleteKey(std::u16string_view section, std::u16string_view key) {
  Impl &d = *impl_;
  try {
    PendingChange change{WellFormed(section), WellFormed(key), std::nullopt, {}, {}};
    if (d.InCodePage())
      change.ansiNames = NamesInCodePage(change.section, change.key);
    d.Forget(change.section, change.key);
    // A key line without a value reads as missing, but a delete removes it
    // too, as the profile functions do.
    if (d.WrittenKeyLine(change.section, change.key, change.ansiNames))
      d.pending.push_back(std::move(change));
    d.lastWrite = IoResult::success();
    return true;
  } catch (const std::bad_alloc &) {
    d.lastWrite = IoResult::failed("Not enough memory");
    return false;
  }
}

bool SettingsStore::commit() {
  Impl &d = *impl_;
  if (d.pending.empty()) {
    d.lastWrite = IoResult::success();
    return true;
  }
  if (d.notRead) {
    d.lastWrite = *d.notRead;
    d.pending.clear();
    return false;
  }
  try {
    ProfileDocument::Edit change = d.Changed();
    if (change.outcome == ProfileDocument::Outcome::Refused) { // not staged so: never
      d.pending.clear();
      d.lastWrite = IoResult::failed("The value cannot be stored in a settings file");
      return false;
    }
    if (change.outcome == ProfileDocument::Outcome::Unchanged) {
      d.pending.clear();
      d.lastWrite = IoResult::success();
      return true;
    }
    if (d.form == ProfileFileForm::Bytes)
      d.lastWrite = ReplaceFileAtomically(file_, change.bytes);
    else
      d.lastWrite = ReplaceFileAtomically(file_, EncodeProfileFile(d.form, change.bytes, d.oddByte));
    d.pending.clear();
    if (!d.lastWrite.ok())
      return false;
    d.written = ProfileDocument(std::move(change.bytes));
    return true;
  } catch (const std::bad_alloc &) {
    d.pending.clear();
    d.lastWrite = IoResult::failed("Not enough memory");
    return false;
  }
}

const IoResult &SettingsStore::lastWriteResult() const { return impl_->lastWrite; }

} // namespace velkrin
