#pragma once

#include <string>
#include <string_view>

namespace velkrin {

// The outer form of a profile file on the disk. The Windows profile
// functions read a file that starts with a UTF-16 byte order mark (FF FE,
// as Notepad's "Unicode" saves it, or FE FF) as UTF-16 of that byte order
// and write it back in the same form, mark first. Any other file is bytes:
// in the program's code page, or UTF-8 after the UTF-8 mark.
enum class ProfileFileForm {
  Bytes,
  Utf16Le,
  Utf16Be,
};

// A profile file as ProfileDocument works on it. For a UTF-16 file the text
// is the UTF-8 byte order mark followed by the file's text in UTF-8; a lone
// surrogate is carried as its own three-byte sequence (as WTF-8 does) and a
// last odd byte is set aside, so that EncodeProfileFile gives back every
// byte of the file.
struct ProfileFileText {
  ProfileFileForm form = ProfileFileForm::Bytes;
  std::string text;
  std::string oddByte; // the last byte of a UTF-16 file of odd length
};

ProfileFileText DecodeProfileFile(std::string bytes);

// The file's bytes for `text` (a document of the decoded form).
std::string EncodeProfileFile(ProfileFileForm form, std::string_view text, std::string_view oddByte);

} // namespace velkrin
