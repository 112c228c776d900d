#include "platform/qt/SystemFolderPicker.h"

#include <QWidget>

#include <shlobj.h>
#include <windows.h>

namespace velkrin {

// The system's folder browser, limited to folders of the file system.
std::optional<QString> SystemFolderPicker::pickFolder(QWidget *owner, const QString &instruction) {
  const std::wstring title = instruction.toStdWString();
  BROWSEINFOW info{};
  info.hwndOwner = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
  info.pidlRoot = nullptr; // the whole tree from the desktop down
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NONEWFOLDERBUTTON;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen)
    return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  const bool ok = SHGetPathFromIDListW(chosen, path);
  CoTaskMemFree(chosen);
  if (!ok)
    return std::nullopt;
  return QString::fromWCharArray(path);
}

} // namespace velkrin
