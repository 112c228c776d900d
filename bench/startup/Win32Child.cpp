// The floor below both Qt programs on Windows: a plain Win32 window, built
// with the same MinGW and started the same way, with as many native controls
// of each kind as the launcher makes (its main window and its hidden language
// editor together), shown and ended once everything in it is painted. No Qt:
// only user32, gdi32 and the common controls. Started by bench_startup
// (Windows build only):
//
//   bench_startup_win32 KIND=COUNT...
//
// with the kinds bench_startup_launcher counted. Each Qt kind becomes the
// control Windows has for it: tabwidget a tab control, widget a plain child
// window (the pages), groupbox a group box, scrollarea a child window with
// scroll bars, toolbar a tool bar, toolbutton one of its buttons, label a
// static text, edit an edit field, editcombo a drop-down combo box, listcombo
// a drop-down list, button a push button, checkbox a check box. All take the
// system's dialog font (DEFAULT_GUI_FONT).

#include "Marks.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using startup_bench::Marks;

[[noreturn]] void fail(const std::string &what) {
  std::fprintf(stderr, "bench_startup_win32: %s\n", what.c_str());
  std::exit(1);
}

std::map<std::string, int> kindsFrom(int argc, char *argv[]) {
  std::map<std::string, int> kinds;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const auto equals = argument.find('=');
    if (equals == std::string::npos)
      fail("not KIND=COUNT: " + argument);
    kinds[argument.substr(0, equals)] = std::atoi(argument.c_str() + equals + 1);
  }
  return kinds;
}

bool g_painted = false;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT && !g_painted) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    g_painted = true;
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// A container and where its next control goes: three columns of 130 x 21, as
// in the bare Qt window.
struct Grid {
  HWND container;
  int next = 0;
};

class PlainWindow {
public:
  explicit PlainWindow(std::map<std::string, int> kinds) : kinds_(std::move(kinds)) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"VelkrinBenchPlainWindow";
    if (!RegisterClassW(&windowClass))
      fail("cannot register the window class");
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"VelkrinBenchPage";
    if (!RegisterClassW(&windowClass))
      fail("cannot register the page class");

    RECT frame{0, 0, 685, 277};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    window_ = CreateWindowExW(0, L"VelkrinBenchPlainWindow", L"Plain window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              instance, nullptr);
    if (window_ == nullptr)
      fail("cannot make the window");
    font_ = GetStockObject(DEFAULT_GUI_FONT);
    take("widget"); // the window itself

    // The pages: a tab control beside a group box, as many plain pages as
    // plain child windows are left (the first one shown), the other tab
    // controls inside them.
    const HWND tabs = control(WC_TABCONTROLW, L"", WS_CLIPSIBLINGS, window_, 3, 0, 441, 273);
    take("tabwidget");
    std::vector<Grid> containers;
    for (int n = take("widget", -1); n > 0; --n) {
      const std::wstring title = L"Page " + std::to_wstring(containers.size() + 1);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<wchar_t *>(title.c_str());
      SendMessageW(tabs, TCM_INSERTITEMW, containers.size(), reinterpret_cast<LPARAM>(&item));
      const HWND page = CreateWindowExW(0, L"VelkrinBenchPage", L"", WS_CHILD | (containers.empty() ? WS_VISIBLE : 0),
                                        7, 26, 431, 243, window_, nullptr, instance, nullptr);
      controls_.push_back(page);
      containers.push_back({page});
    }
    if (containers.empty())
      fail("no plain child windows for pages");
    for (int n = take("tabwidget", -1); n > 0; --n)
      place(containers, WC_TABCONTROLW, L"", 0);

    const int boxes = take("groupbox", -1);
    if (boxes > 0) {
      containers.insert(containers.begin() + 1,
                        Grid{control(L"BUTTON", L"Panel", BS_GROUPBOX, window_, 448, 0, 233, 273)});
      for (int i = 1; i < boxes; ++i)
        place(containers, L"BUTTON", L"Group", BS_GROUPBOX);
    }

    HWND toolBar = nullptr;
    for (int n = take("toolbar", -1); n > 0; --n)
      toolBar = place(containers, TOOLBARCLASSNAMEW, L"", CCS_NORESIZE | CCS_NOPARENTALIGN | TBSTYLE_FLAT);
    for (int n = take("toolbutton", -1); n > 0; --n) {
      if (toolBar == nullptr) {
        place(containers, L"BUTTON", L"T", BS_PUSHBUTTON);
        continue;
      }
      SendMessageW(toolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
      TBBUTTON button{};
      button.iBitmap = I_IMAGENONE;
      button.idCommand = 100 + n;
      button.fsState = TBSTATE_ENABLED;
      button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
      button.iString = reinterpret_cast<INT_PTR>(L"T");
      SendMessageW(toolBar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    for (int n = take("scrollarea", -1); n > 0; --n)
      place(containers, L"VelkrinBenchPage", L"", WS_VSCROLL | WS_HSCROLL | WS_BORDER);

    for (int n = take("label", -1); n > 0; --n)
      place(containers, L"STATIC", L"Label", SS_LEFT);
    for (int n = take("edit", -1); n > 0; --n)
      place(containers, L"EDIT", L"Edit text", WS_BORDER | ES_AUTOHSCROLL);
    for (int n = take("editcombo", -1); n > 0; --n)
      combo(place(containers, L"COMBOBOX", L"", CBS_DROPDOWN | WS_VSCROLL, 120), 3);
    for (int n = take("listcombo", -1); n > 0; --n)
      combo(place(containers, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 120), 2);
    for (int n = take("button", -1); n > 0; --n)
      place(containers, L"BUTTON", L"Button", BS_PUSHBUTTON);
    for (int n = take("checkbox", -1); n > 0; --n)
      place(containers, L"BUTTON", L"Check box", BS_AUTOCHECKBOX);

    for (const auto &[kind, count] : kinds_) {
      if (count != 0)
        fail("cannot make " + std::to_string(count) + " of " + kind);
    }
  }

  HWND window() const { return window_; }

  // "widgets ALL SHOWN": the window and its child windows, and those visible
  // (a tool bar's buttons are no windows of their own).
  std::string census() const {
    int all = 1;
    int shown = IsWindowVisible(window_) ? 1 : 0;
    for (const HWND control : controls_) {
      ++all;
      shown += IsWindowVisible(control) ? 1 : 0;
    }
    return "widgets " + std::to_string(all) + " " + std::to_string(shown);
  }

private:
  int take(const std::string &kind, int count = 1) {
    int &left = kinds_[kind];
    const int taken = count < 0 ? left : std::min(count, left);
    left -= taken;
    return taken;
  }

  HWND control(const wchar_t *windowClass, const wchar_t *text, DWORD style, HWND parent, int x, int y, int width,
               int height) {
    const HWND made = CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
    if (made == nullptr)
      fail("cannot make a control");
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    controls_.push_back(made);
    return made;
  }

  HWND place(std::vector<Grid> &containers, const wchar_t *windowClass, const wchar_t *text, DWORD style,
             int height = 21) {
    Grid &grid = containers[next_++ % containers.size()];
    const int x = 8 + (grid.next % 3) * 140;
    const int y = 20 + (grid.next / 3) * 24;
    ++grid.next;
    return control(windowClass, text, style, grid.container, x, y, 130, height);
  }

  static void combo(HWND box, int entries) {
    const wchar_t *names[] = {L"First", L"Second", L"Third"};
    for (int i = 0; i < entries; ++i)
      SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i]));
    SendMessageW(box, CB_SETCURSEL, 0, 0);
  }

  std::map<std::string, int> kinds_;
  HWND window_ = nullptr;
  HGDIOBJ font_ = nullptr;
  std::vector<HWND> controls_;
  std::size_t next_ = 0;
};

} // namespace

int main(int argc, char *argv[]) {
  Marks marks;
  marks.mark("main");
  const auto kinds = kindsFrom(argc, argv);
  INITCOMMONCONTROLSEX common{sizeof common, ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);
  PlainWindow plain(kinds);
  marks.mark("mainwindow");
  ShowWindow(plain.window(), SW_SHOWNORMAL);
  marks.mark("show");

  // The window's first paint, then every paint it leaves for its controls:
  // Windows hands out a paint only once no other message waits, so once the
  // queue is empty after the window's own paint, everything is painted.
  MSG message;
  while (!g_painted && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  GdiFlush();
  marks.mark("paint");
  marks.line(plain.census());
  marks.print();
  DestroyWindow(plain.window());
  return 0;
}
