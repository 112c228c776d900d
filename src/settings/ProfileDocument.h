#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velkrin {

// How a profile file's bytes stand for text: UTF-8 when it starts with the
// UTF-8 byte order mark, else the program's code page (Windows-1251 on Linux,
// the system's ANSI code page on Windows), as the Windows profile functions
// take them.
enum class ProfileEncoding {
  CodePage, // the program's code page (Windows-1251 on Linux)
  Utf8,     // UTF-8, after a byte order mark
};

ProfileEncoding DetectProfileEncoding(std::string_view file);

// The profile (INI) file as the Windows profile functions read and write it,
// kept as the file's own bytes so that every line the program does not touch
// stays exactly as it was.
//
// Its bytes are in one of the two encodings above (a byte order mark is no
// part of the first line). Every character the rules below look at is ASCII,
// so they are the same for both; only the cut to kProfileStringLimit differs
// (bytes in the code page, UTF-16 units in UTF-8, as the system's wide reader
// cuts).
//
// Reading:
// - Lines end at CR LF, LF or a lone CR; the last line needs no line end.
// - The file is bytes: a NUL or any other byte is an ordinary character.
// - Blanks (space, tab, LF, VT, FF, CR and ^Z, as the Windows reader has
//   them) at either end of a line, of a name and of a value are ignored.
// - A line that starts with "[" and holds a "]" is a section header; the
//   name runs to the last "]" and whatever follows that is ignored.
// - Any other non-blank line is a key: with an "=", the name before the
//   first "=" and the value after it; without one, the whole line is the
//   name of a key without a value, which reads as missing (its default).
//   There are no comments: a line starting with ";" is a key like any
//   other, and ";" inside a value is part of it.
// - Section and key names match without regard to ASCII letter case. Where a
//   section or a key stands twice, only the first one counts; the later ones
//   are neither read nor written. A key without a value counts as one: in
//   "Language" CR LF "Language=2" the key reads as missing.
// - One outer pair of matching double or single quotes is removed from the
//   value, which is then cut to kProfileStringLimit characters.
//
// Writing (every line written ends in CR LF):
// - An existing key's line becomes Name=value with the file's own spelling
//   of the name (a key without a value gets its "=" and the value);
//   writing the value a key already reads as changes nothing.
// - A new key goes after the last non-blank line of its section, a new
//   section (header and key) at the end of the file.
// - A value that a reader would get back changed (blanks at either end, or a
//   matching pair of quotes around it) is written inside double quotes.
// - Deleting a key removes its line; the section header stays.
class ProfileDocument {
public:
  static constexpr std::size_t kProfileStringLimit = 2047;

  enum class Outcome {
    Changed,   // the edit gives new file bytes
    Unchanged, // the file already says this: leave it as it is
    Refused,   // a name or value that cannot stand in the file (a line break,
               // an empty key name, a key name with "=" or starting with "[")
  };

  struct Edit {
    Outcome outcome = Outcome::Unchanged;
    std::string bytes; // the whole new file when Changed, empty otherwise
  };

  ProfileDocument() = default;
  explicit ProfileDocument(std::string bytes);

  const std::string &bytes() const { return bytes_; }
  ProfileEncoding encoding() const { return DetectProfileEncoding(bytes_); }

  // The value as a reader gets it, in the file's encoding, or nothing when
  // there is no such key. A key with an empty value reads as empty text.
  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  // Whether the section holds a line of that key, also one without a value
  // (which get() reads as missing): a delete removes it.
  bool hasKeyLine(std::string_view section, std::string_view key) const;

  struct Change {
    std::string_view section;
    std::string_view key;
    std::optional<std::string_view> value; // nothing: delete the key
  };

  // The file bytes after every change, made in one pass over the file as if
  // they were made one after another (the document itself does not
  // change): where a key is changed twice, the later change counts, and new
  // keys of a section follow in the order given. Refused (and nothing
  // changed) when any of them is.
  Edit withChanges(const std::vector<Change> &changes) const;

  // Whether a key of that name with that value can stand in the file; the
  // same for the texts before they are encoded.
  static bool canStand(std::string_view section, std::string_view key, std::string_view value);
  static bool canStand(std::u16string_view section, std::u16string_view key, std::u16string_view value);

private:
  // Made with the document, in one pass over it: the sections that count
  // (the first of each name) and their key lines, each with the hash of its
  // lower-case name. A look-up compares the hashes of its section's keys
  // and reads only the lines whose hash matches, so it never walks the
  // file's lines again (blank lines and all).
  struct Section {
    std::size_t bodyBegin = 0; // just after the header line
    std::size_t bodyEnd = 0;   // the next header line, or the end of the file
    std::size_t insertAt = 0;  // just after the last non-blank line (or the header)
    std::size_t keysBegin = 0; // the section's key lines in keys_, in file order
    std::size_t keysEnd = 0;
  };

  struct KeyEntry {
    std::uint64_t nameHash = 0;
    std::size_t lineBegin = 0;
  };

  struct KeyLine {
    std::size_t lineBegin = 0;
    std::size_t lineEnd = 0;               // after the line end
    std::string_view name;                 // as spelled in the file
    std::optional<std::string_view> value; // raw, blanks removed, quotes still on;
                                           // nothing on a line without "="
  };

  void index();
  const Section *findSection(std::string_view name) const;
  std::optional<KeyLine> findKey(const Section &section, std::string_view key) const;

  std::string bytes_;
  std::vector<Section> sections_;                             // first occurrences only
  std::vector<KeyEntry> keys_;                                // key lines of those, by section
  std::unordered_map<std::string, std::size_t> sectionIndex_; // lower-case name -> sections_
};

// Whether the profile reader counts `c` as a blank around names and values.
bool IsProfileBlank(char c);

// `text` without the blanks the profile reader drops around names and values.
std::string_view TrimProfileBlanks(std::string_view text);
std::u16string_view TrimProfileBlanks(std::u16string_view text);

// Whether two section or key names name the same one for the profile reader:
// blanks around them left out, ASCII letters in either case.
bool SameProfileName(std::u16string_view a, std::u16string_view b);

// The value as written into the file for `value`: enclosed in double quotes
// when a reader would otherwise get it back changed, else unchanged.
std::string EncodeProfileValue(std::string_view value);

// A raw value (blanks already removed) without one outer pair of matching
// quotes; not cut to length.
std::string_view DecodeProfileValue(std::string_view raw);

// The start of a value that a reader gets: kProfileStringLimit bytes in the
// code page, as many UTF-16 units in UTF-8 (never ending inside a
// character).
std::string_view CutProfileValue(std::string_view value, ProfileEncoding encoding);

} // namespace velkrin
