#include "settings/ProfileDocument.h"

#include "platform/Unicode.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>

namespace velkrin {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// One line of the file: [begin, contentEnd) is its text, [contentEnd, end)
// its line end (CR LF, LF, a lone CR, or nothing at the end of the file).
struct LineSpan {
  std::size_t begin = 0;
  std::size_t contentEnd = 0;
  std::size_t end = 0;
};

// Walks the lines of [begin, limit), where limit is the start of a line or
// the end of the file. The next CR and the next LF are each looked for once
// and remembered until the walk passes them, so a walk costs time in
// proportion to its length whatever the mix of line ends.
class LineScanner {
public:
  LineScanner(std::string_view bytes, std::size_t begin, std::size_t limit)
      : bytes_(bytes), pos_(begin), limit_(limit) {}

  bool Next(LineSpan &line) {
    if (pos_ >= limit_)
      return false;
    line.begin = pos_;
    const std::size_t stop = std::min(NextOf('\r', nextCr_), NextOf('\n', nextLf_));
    line.contentEnd = stop;
    line.end = stop;
    if (stop < limit_)
      line.end += (bytes_[stop] == '\r' && stop + 1 < limit_ && bytes_[stop + 1] == '\n') ? 2U : 1U;
    pos_ = line.end;
    return true;
  }

private:
  std::size_t NextOf(char c, std::size_t &cached) {
    if (cached < pos_ || cached == kUnknown) {
      const void *found = std::memchr(bytes_.data() + pos_, c, limit_ - pos_);
      cached = found ? static_cast<std::size_t>(static_cast<const char *>(found) - bytes_.data()) : limit_;
    }
    return cached;
  }

  static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
  std::string_view bytes_;
  std::size_t pos_;
  std::size_t limit_;
  std::size_t nextCr_ = kUnknown;
  std::size_t nextLf_ = kUnknown;
};

// The rules below look only at ASCII characters, so they are the same for
// the file's bytes (in the code page or UTF-8) and for UTF-16 texts.
template <typename Char> Char LowerAscii(Char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char &c : lower)
    c = LowerAscii(c);
  return lower;
}

template <typename Char> bool EqualIgnoringAsciiCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i]))
      return false;
  return true;
}

template <typename Char> bool HasLineBreak(std::basic_string_view<Char> text) {
  for (const Char c : text)
    if (c == '\r' || c == '\n')
      return true;
  return false;
}

template <typename Char> bool IsBlank(Char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A'; }

template <typename Char> std::basic_string_view<Char> TrimBlanks(std::basic_string_view<Char> text) {
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

template <typename Char>
bool CanStandOf(std::basic_string_view<Char> section, std::basic_string_view<Char> key,
                std::basic_string_view<Char> value) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  return !key.empty() && key.front() != '[' && key.find('=') == std::basic_string_view<Char>::npos &&
         !HasLineBreak(key) && !HasLineBreak(section) && !HasLineBreak(value);
}

std::size_t ByteOrderMarkLength(std::string_view bytes) {
  return bytes.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
}

// The longest start of a UTF-8 text whose UTF-16 text (Utf16FromUtf8's)
// holds at most `limit` units, never ending inside a character.
std::string_view CutUtf8(std::string_view text, std::size_t limit) {
  std::size_t units = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Character c = DecodeUtf8At(text, at);
    const std::size_t width = c.valid && c.value >= 0x10000 ? 2 : 1; // a surrogate pair in UTF-16
    if (units + width > limit)
      break;
    units += width;
    at += c.length;
  }
  return text.substr(0, at);
}

struct KeyText {
  std::string_view name;
  std::optional<std::string_view> value; // raw, quotes still on; nothing without "="
};

// A trimmed, non-blank line that is no header, as a key: the name before the
// first "=", the value after it. A line without "=" is a key without a value,
// the whole line its name.
KeyText SplitKeyLine(std::string_view content) {
  const std::size_t equals = content.find('=');
  if (equals == std::string_view::npos)
    return KeyText{content, std::nullopt};
  return KeyText{TrimProfileBlanks(content.substr(0, equals)), TrimProfileBlanks(content.substr(equals + 1))};
}

// FNV-1a over the name with ASCII letters in lower case.
std::uint64_t HashName(std::string_view name) {
  std::uint64_t hash = 14695981039346656037u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(LowerAscii(c));
    hash *= 1099511628211u;
  }
  return hash;
}

// Name=value CR LF
void AppendKeyLine(std::string &out, std::string_view name, std::string_view value) {
  out += name;
  out += '=';
  out += EncodeProfileValue(value);
  out += kLineEnd;
}

} // namespace

ProfileEncoding DetectProfileEncoding(std::string_view file) {
  return file.starts_with(kUtf8ByteOrderMark) ? ProfileEncoding::Utf8 : ProfileEncoding::CodePage;
}

bool IsProfileBlank(char c) { return IsBlank(c); }

std::string_view TrimProfileBlanks(std::string_view text) { return TrimBlanks(text); }

std::u16string_view TrimProfileBlanks(std::u16string_view text) { return TrimBlanks(text); }

bool SameProfileName(std::u16string_view a, std::u16string_view b) {
  return EqualIgnoringAsciiCase(TrimBlanks(a), TrimBlanks(b));
}

std::string EncodeProfileValue(std::string_view value) {
  const bool needsQuotes = !value.empty() && (IsProfileBlank(value.front()) || IsProfileBlank(value.back()) ||
                                              DecodeProfileValue(value).size() != value.size());
  if (!needsQuotes)
    return std::string(value);
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted += '"';
  quoted += value;
  quoted += '"';
  return quoted;
}

std::string_view DecodeProfileValue(std::string_view raw) {
  if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
    return raw.substr(1, raw.size() - 2);
  return raw;
}

std::string_view CutProfileValue(std::string_view value, ProfileEncoding encoding) {
  if (encoding == ProfileEncoding::Utf8)
    return CutUtf8(value, ProfileDocument::kProfileStringLimit);
  return value.substr(0, ProfileDocument::kProfileStringLimit);
}

ProfileDocument::ProfileDocument(std::string bytes) : bytes_(std::move(bytes)) { index(); }

void ProfileDocument::index() {
  const std::string_view file = bytes_;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t current = kNone; // the section whose body the lines belong to, if it counts
  const auto endSection = [&](std::size_t bodyEnd) {
    if (current != kNone) {
      sections_[current].bodyEnd = bodyEnd;
      sections_[current].keysEnd = keys_.size();
    }
    current = kNone;
  };
  LineScanner lines(file, ByteOrderMarkLength(file), file.size());
  LineSpan line;
  while (lines.Next(line)) {
    const std::string_view content = TrimProfileBlanks(file.substr(line.begin, line.contentEnd - line.begin));
    if (content.empty())
      continue;
    const std::size_t close = content.front() == '[' ? content.rfind(']') : std::string_view::npos;
    if (close != std::string_view::npos) {
      endSection(line.begin);
      const std::string_view name = TrimProfileBlanks(content.substr(1, close - 1));
      if (sectionIndex_.try_emplace(LowerAscii(name), sections_.size()).second) {
        current = sections_.size();
        sections_.push_back({line.end, file.size(), line.end, keys_.size(), keys_.size()});
      }
      continue;
    }
    if (current == kNone)
      continue;
    sections_[current].insertAt = line.end;
    if (const KeyText key = SplitKeyLine(content); !key.name.empty())
      keys_.push_back({HashName(key.name), line.begin});
  }
  endSection(file.size());
}

const ProfileDocument::Section *ProfileDocument::findSection(std::string_view name) const {
  const auto found = sectionIndex_.find(LowerAscii(TrimProfileBlanks(name)));
  return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

std::optional<ProfileDocument::KeyLine> ProfileDocument::findKey(const Section &section, std::string_view key) const {
  key = TrimProfileBlanks(key);
  if (key.empty())
    return std::nullopt;
  const std::string_view file = bytes_;
  const std::uint64_t hash = HashName(key);
  for (std::size_t i = section.keysBegin; i < section.keysEnd; ++i) {
    if (keys_[i].nameHash != hash)
      continue;
    LineScanner lines(file, keys_[i].lineBegin, section.bodyEnd);
    LineSpan line;
    lines.Next(line);
    const KeyText text = SplitKeyLine(TrimProfileBlanks(file.substr(line.begin, line.contentEnd - line.begin)));
    if (EqualIgnoringAsciiCase(text.name, key))
      return KeyLine{line.begin, line.end, text.name, text.value};
  }
  return std::nullopt;
}

std::optional<std::string> ProfileDocument::get(std::string_view section, std::string_view key) const {
  const Section *found = findSection(section);
  if (!found)
    return std::nullopt;
  const std::optional<KeyLine> line = findKey(*found, key);
  if (!line || !line->value)
    return std::nullopt;
  return std::string(CutProfileValue(DecodeProfileValue(*line->value), encoding()));
}

bool ProfileDocument::hasKeyLine(std::string_view section, std::string_view key) const {
  const Section *found = findSection(section);
  return found && findKey(*found, key).has_value();
}

bool ProfileDocument::canStand(std::string_view section, std::string_view key, std::string_view value) {
  return CanStandOf(section, key, value);
}

bool ProfileDocument::canStand(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  return CanStandOf(section, key, value);
}

ProfileDocument::Edit ProfileDocument::withChanges(const std::vector<Change> &changes) const {
  for (const Change &change : changes)
    if (change.value && !canStand(change.section, change.key, *change.value))
      return {Outcome::Refused, {}};

  // The last change of each key, in the order given.
  std::vector<const Change *> last;
  {
    std::unordered_set<std::string> seen;
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
      std::string name = LowerAscii(TrimProfileBlanks(change->section));
      name += '\n'; // no name holds a line break
      name += LowerAscii(TrimProfileBlanks(change->key));
      if (seen.insert(std::move(name)).second)
        last.push_back(&*change);
    }
    std::reverse(last.begin(), last.end());
  }

  // [begin, end) of the file becomes text: a key line replaced or removed,
  // or new key lines inserted at the end of their section (begin == end).
  struct Splice {
    std::size_t begin;
    std::size_t end;
    std::string text;
  };
  std::vector<Splice> splices;
  std::unordered_map<const Section *, std::size_t> insertion; // section -> its splice
  std::vector<std::string> newSections;                       // header and key lines
  std::unordered_map<std::string, std::size_t> newSectionIndex;
  std::size_t added = 0;

  for (const Change *change : last) {
    const std::string_view section = TrimProfileBlanks(change->section);
    const std::string_view key = TrimProfileBlanks(change->key);
    const Section *found = findSection(section);
    if (found) {
      if (const std::optional<KeyLine> line = findKey(*found, key)) {
        if (!change->value) {
          splices.push_back({line->lineBegin, line->lineEnd, {}});
        } else if (!line->value || DecodeProfileValue(*line->value) != *change->value) {
          std::string text;
          AppendKeyLine(text, line->name, *change->value);
          added += text.size();
          splices.push_back({line->lineBegin, line->lineEnd, std::move(text)});
        }
        continue;
      }
    }
    if (!change->value)
      continue; // no such key: nothing to delete
    std::string *lines = nullptr;
    if (found) {
      const auto [at, fresh] = insertion.try_emplace(found, splices.size());
      if (fresh)
        splices.push_back({found->insertAt, found->insertAt, {}});
      lines = &splices[at->second].text;
    } else {
      const auto [at, fresh] = newSectionIndex.try_emplace(LowerAscii(section), newSections.size());
      if (fresh)
        newSections.push_back("[" + std::string(section) + "]" + std::string(kLineEnd));
      lines = &newSections[at->second];
    }
    const std::size_t before = lines->size();
    AppendKeyLine(*lines, key, *change->value);
    added += lines->size() - before;
  }
  if (splices.empty() && newSections.empty())
    return {Outcome::Unchanged, {}};

  // Splices never overlap: each key line is changed once, and a section's
  // insertion point is the start of a blank or header line or the end.
  std::sort(splices.begin(), splices.end(), [](const Splice &a, const Splice &b) { return a.begin < b.begin; });
  const std::string_view file = bytes_;
  const std::size_t mark = ByteOrderMarkLength(file);
  Edit edit{Outcome::Changed, {}};
  std::string &out = edit.bytes;
  out.reserve(file.size() + added + 2 * (splices.size() + newSections.size()));
  const auto endLine = [&] {
    // New lines start on a line of their own, also after a last line
    // without a line end.
    if (out.size() > mark && out.back() != '\n' && out.back() != '\r')
      out += kLineEnd;
  };
  std::size_t copied = 0;
  for (const Splice &splice : splices) {
    out += file.substr(copied, splice.begin - copied);
    if (splice.begin == splice.end && !splice.text.empty())
      endLine();
    out += splice.text;
    copied = splice.end;
  }
  out += file.substr(copied);
  for (const std::string &lines : newSections) {
    endLine();
    out += lines;
  }
  return edit;
}

} // namespace velkrin
