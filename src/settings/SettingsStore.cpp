#include "settings/SettingsStore.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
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

// A value staged since the last commit, in UTF-8 as the caller gave it.
struct PendingChange {
  std::string section;
  std::string key;
  std::optional<std::string> value; // nothing: delete the key
};

bool FitsCodePage(std::string_view text) { return Utf8FromAnsi(AnsiFromUtf8(text)) == text; }

} // namespace

struct SettingsStore::Impl {
  // The file as Open() read it, with the commits since. A commit in the
  // file's own bytes writes the file from the pieces of its edit and leaves
  // them in `committed`: the new document is put together from them only
  // when it is looked at again (a close never does).
  mutable ProfileDocument written;
  mutable std::optional<ProfileDocument::PiecewiseEdit> committed;
  // The file that `written` was read from, while its bytes are still those
  // read: the commit copies their unchanged ranges from it.
  std::shared_ptr<const ReadOrigin> origin;
  // The changes staged since, made in one pass over the file at the commit
  // (so that a close of many values costs one pass, however big the file).
  std::vector<PendingChange> pending;
  // A UTF-16 file is worked on as UTF-8 and written back as it came.
  ProfileFileForm form = ProfileFileForm::Bytes;
  std::string oddByte;
  // Why the file was not read, when it exists but could not be read.
  std::optional<IoResult> notRead;
  IoResult lastWrite;

  const PendingChange *FindPending(std::string_view section, std::string_view key) const {
    for (auto change = pending.rbegin(); change != pending.rend(); ++change)
      if (SameProfileName(change->section, section) && SameProfileName(change->key, key))
        return &*change;
    return nullptr;
  }

  // The document of the file as it is now.
  const ProfileDocument &Written() const {
    if (committed) {
      written = ProfileDocument(written.Joined(*committed));
      committed.reset();
    }
    return written;
  }

  // The file's value as a reader gets it, in UTF-8. Names are looked for in
  // the file's own encoding; a name the code page cannot carry stands in no
  // file of that code page. Bytes that are no UTF-8 in a UTF-8 file come out
  // as U+FFFD, as any reader of UTF-8 gets them.
  std::optional<std::string> WrittenText(std::string_view section, std::string_view key) const {
    const ProfileDocument &document = Written();
    if (document.encoding() == ProfileEncoding::Utf8) {
      std::optional<std::string> raw = document.Get(section, key);
      if (raw)
        *raw = ValidUtf8(*raw);
      return raw;
    }
    if (!FitsCodePage(section) || !FitsCodePage(key))
      return std::nullopt;
    const std::optional<std::string> raw = document.Get(AnsiFromUtf8(section), AnsiFromUtf8(key));
    if (!raw)
      return std::nullopt;
    return Utf8FromAnsi(*raw);
  }

  // Whether the file holds a line of the key, also one without a value.
  bool WrittenKeyLine(std::string_view section, std::string_view key) const {
    const ProfileDocument &document = Written();
    if (document.encoding() == ProfileEncoding::Utf8)
      return document.HasKeyLine(section, key);
    return FitsCodePage(section) && FitsCodePage(key) && document.HasKeyLine(AnsiFromUtf8(section), AnsiFromUtf8(key));
  }

  // The value as a reader would get it from the file after the commit.
  std::optional<std::string> Text(std::string_view section, std::string_view key) const {
    if (const PendingChange *change = FindPending(section, key)) {
      if (!change->value)
        return std::nullopt;
      return std::string(CutProfileValue(*change->value, ProfileEncoding::Utf8));
    }
    return WrittenText(section, key);
  }

  void Forget(std::string_view section, std::string_view key) {
    std::erase_if(pending, [&](const PendingChange &change) {
      return SameProfileName(change.section, section) && SameProfileName(change.key, key);
    });
  }

  // The written document with every pending change, in the encoding it
  // needs: a file in the code page becomes UTF-8 (with its mark) when a
  // name or value comes that the code page cannot carry.
  //
  // In the file's own bytes the edit comes as pieces (the unchanged ranges
  // of the file and the new lines); a UTF-16 file or one that turns into
  // UTF-8 is new bytes throughout, and comes whole.
  struct Change {
    std::optional<ProfileDocument::PiecewiseEdit> pieces;
    ProfileDocument::Edit whole;
    ProfileDocument::Outcome outcome() const { return pieces ? pieces->outcome : whole.outcome; }
  };

  Change Changed() const {
    const ProfileDocument &document = Written();
    bool needsUtf8 = false;
    if (document.encoding() == ProfileEncoding::CodePage)
      for (const PendingChange &change : pending)
        needsUtf8 = needsUtf8 || !FitsCodePage(change.section) || !FitsCodePage(change.key) ||
                    (change.value && !FitsCodePage(*change.value));
    const bool utf8 = needsUtf8 || document.encoding() == ProfileEncoding::Utf8;
    std::vector<std::string> converted; // the texts in the code page, kept alive for the changes
    if (!utf8) {
      converted.reserve(pending.size() * 3);
      for (const PendingChange &change : pending) {
        converted.push_back(AnsiFromUtf8(change.section));
        converted.push_back(AnsiFromUtf8(change.key));
        converted.push_back(change.value ? AnsiFromUtf8(*change.value) : std::string());
      }
    }
    std::vector<ProfileDocument::Change> changes;
    changes.reserve(pending.size());
    for (std::size_t i = 0; i < pending.size(); ++i) {
      const PendingChange &change = pending[i];
      ProfileDocument::Change out{change.section, change.key, std::nullopt};
      if (change.value)
        out.value = *change.value;
      if (!utf8) {
        out.section = converted[3 * i];
        out.key = converted[3 * i + 1];
        if (change.value)
          out.value = converted[3 * i + 2];
      }
      changes.push_back(out);
    }
    if (!needsUtf8) {
      if (form == ProfileFileForm::Bytes)
        return {document.WithChangesInPieces(changes), {}};
      return {std::nullopt, document.WithChanges(changes)};
    }
    // The whole file turns UTF-8; nothing else in it changes.
    const ProfileDocument asUtf8(std::string(kUtf8ByteOrderMark) + Utf8FromAnsi(document.bytes()));
    ProfileDocument::Edit edit = asUtf8.WithChanges(changes);
    if (edit.outcome == ProfileDocument::Outcome::Unchanged)
      edit = {ProfileDocument::Outcome::Changed, asUtf8.bytes()};
    return {std::nullopt, std::move(edit)};
  }
};

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)), impl_(std::make_unique<Impl>()) {}

SettingsStore::~SettingsStore() = default;

void SettingsStore::Open() {
  impl_->notRead.reset();
  impl_->pending.clear();
  impl_->committed.reset();
  impl_->origin.reset();
  try {
    impl_->written = ProfileDocument(); // the old file's memory first
    WholeFile read = ReadWholeFile(file_, kLargestFile);
    if (!read.result.ok() && !read.missing)
      impl_->notRead = read.result;
    ProfileFileText text = DecodeProfileFile(read.result.ok() ? std::move(read.bytes) : std::string());
    impl_->form = text.form;
    impl_->oddByte = std::move(text.oddByte);
    impl_->written = ProfileDocument(std::move(text.text));
    if (impl_->form == ProfileFileForm::Bytes)
      impl_->origin = std::move(read.origin);
  } catch (const std::bad_alloc &) {
    impl_->notRead = IoResult::openFailed("Not enough memory");
    impl_->form = ProfileFileForm::Bytes;
    impl_->oddByte.clear();
    impl_->written = ProfileDocument();
  }
}

const std::filesystem::path &SettingsStore::path() const { return file_; }

std::string SettingsStore::ReadString(std::string_view section, std::string_view key,
                                      const std::string &defaultValue) const {
  std::optional<std::string> value = impl_->Text(section, key);
  if (value)
    return std::move(*value);
  return defaultValue;
}

bool SettingsStore::HasKey(std::string_view section, std::string_view key) const {
  return impl_->Text(section, key).has_value();
}

int SettingsStore::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
  const std::optional<std::string> value = impl_->Text(section, key);
  return value ? ProfileIntegerOr(*value, defaultValue) : defaultValue;
}

bool SettingsStore::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool SettingsStore::StageString(std::string_view section, std::string_view key, std::string_view value) {
  Impl &d = *impl_;
  if (!ProfileDocument::CanStand(section, key, value)) {
    d.lastWrite = IoResult::failed("The value cannot be stored in a settings file");
    return false;
  }
  try {
    d.Forget(section, key);
    // A value that reads as the file's own stays as its bytes are: a value
    // the player did not change is not rewritten (not with U+FFFD for bytes
    // that are no UTF-8, nor cut to the reader's length).
    if (d.WrittenText(section, key) != value)
      d.pending.push_back({std::string(section), std::string(key), std::string(value)});
    d.lastWrite = IoResult::success();
    return true;
  } catch (const std::bad_alloc &) {
    d.lastWrite = IoResult::failed("Not enough memory");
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
  Impl &d = *impl_;
  try {
    d.Forget(section, key);
    // A key line without a value reads as missing, but a delete removes it
    // too, as the profile functions do.
    if (d.WrittenKeyLine(section, key))
      d.pending.push_back({std::string(section), std::string(key), std::nullopt});
    d.lastWrite = IoResult::success();
    return true;
  } catch (const std::bad_alloc &) {
    d.lastWrite = IoResult::failed("Not enough memory");
    return false;
  }
}

bool SettingsStore::Commit() {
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
    Impl::Change change = d.Changed();
    if (change.outcome() == ProfileDocument::Outcome::Refused) { // not staged so: never
      d.pending.clear();
      d.lastWrite = IoResult::failed("The value cannot be stored in a settings file");
      return false;
    }
    if (change.outcome() == ProfileDocument::Outcome::Unchanged) {
      d.pending.clear();
      d.lastWrite = IoResult::success();
      return true;
    }
    if (change.pieces) {
      // The document is as read or as last written: its bytes and the
      // origin (while there is one) are the same file.
      const std::vector<std::string_view> pieces = d.written.PieceTexts(*change.pieces);
      d.lastWrite = ReplaceFileAtomically(file_, pieces, FileSource{d.written.bytes(), d.origin});
    } else if (d.form == ProfileFileForm::Bytes) {
      d.lastWrite = ReplaceFileAtomically(file_, change.whole.bytes);
    } else {
      d.lastWrite = ReplaceFileAtomically(file_, EncodeProfileFile(d.form, change.whole.bytes, d.oddByte));
    }
    d.pending.clear();
    if (!d.lastWrite.ok())
      return false;
    // The file is now what was just written, no longer the one read.
    d.origin.reset();
    if (change.pieces)
      d.committed = std::move(change.pieces);
    else
      d.written = ProfileDocument(std::move(change.whole.bytes));
    return true;
  } catch (const std::bad_alloc &) {
    d.pending.clear();
    d.lastWrite = IoResult::failed("Not enough memory");
    return false;
  }
}

const IoResult &SettingsStore::lastWriteResult() const { return impl_->lastWrite; }

} // namespace velkrin
