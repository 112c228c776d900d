// A bare Qt program to set the launcher's start against: a QApplication and
// one window with as many plain widgets of each kind as the launcher makes
// (its main window and its hidden language editor together), shown and
// ended at its first paint. Nothing else: no style, no font, no files, no
// secret store. Started by bench_startup:
//
//   bench_startup_bare KIND=COUNT...
//
// with the kinds that bench_startup_launcher counted (tabwidget, widget,
// groupbox, scrollarea, toolbar, toolbutton, label, edit, editcombo,
// listcombo, button, checkbox).

#include "FirstPaint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using startup_bench::Marks;

[[noreturn]] void fail(const std::string &what) {
  (void)std::fprintf(stderr, "bench_startup_bare: %s\n", what.c_str()); // nowhere to say it failed
  std::exit(1);
}

std::map<std::string, int> kindsFrom(int argc, char *argv[]) {
  std::map<std::string, int> kinds;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const auto equals = argument.find('=');
    if (equals == std::string::npos)
      fail("not KIND=COUNT: " + argument);
    const char *count = argument.c_str() + equals + 1;
    char *end = nullptr;
    const long value = std::strtol(count, &end, 10);
    if (end == count || *end != '\0' || value < 0 || value > 100000)
      fail("not KIND=COUNT: " + argument);
    kinds[argument.substr(0, equals)] = static_cast<int>(value);
  }
  return kinds;
}

// Where the next child of a container goes: three columns of 130 x 21.
class Grid {
public:
  explicit Grid(QWidget *container) : container_(container) {}
  QWidget *container() const { return container_; }
  void place(QWidget *widget) {
    widget->setGeometry(8 + (next_ % 3) * 140, 20 + (next_ / 3) * 24, 130, 21);
    ++next_;
  }

private:
  QWidget *container_;
  int next_ = 0;
};

class BareWindow {
public:
  explicit BareWindow(std::map<std::string, int> kinds) : kinds_(std::move(kinds)) {
    window_.setWindowTitle(QStringLiteral("Bare window"));
    window_.resize(685, 277);
    take("widget"); // the window itself

    // The pages: a tab widget beside a group box, as many plain pages as
    // plain widgets are left, the other tab widgets inside them.
    auto *tabs = new QTabWidget(&window_);
    tabs->setGeometry(3, 0, 441, 273);
    take("tabwidget");
    std::vector<Grid> containers;
    for (int n = take("widget", -1); n > 0; --n) {
      auto *page = new QWidget;
      tabs->addTab(page, QStringLiteral("Page %1").arg(tabs->count() + 1));
      containers.emplace_back(page);
    }
    if (containers.empty())
      fail("no plain widgets for pages");
    for (int n = take("tabwidget", -1); n > 0; --n)
      place(containers, new QTabWidget(containers.front().container()));

    // Group boxes: one beside the pages, the others inside the pages from
    // the last one on.
    const int boxes = take("groupbox", -1);
    const std::size_t pages = containers.size();
    for (int i = 1; i < boxes; ++i) {
      Grid &page = containers[pages - 1 - (static_cast<std::size_t>(i) - 1) % pages];
      auto *box = new QGroupBox(QStringLiteral("Group %1").arg(i + 1), page.container());
      page.place(box);
      containers.emplace_back(box);
    }
    if (boxes > 0) {
      auto *panel = new QGroupBox(QStringLiteral("Panel"), &window_);
      panel->setGeometry(448, 0, 233, 273);
      containers.insert(containers.begin() + 1, Grid(panel));
    }

    QToolBar *toolBar = nullptr;
    for (int n = take("toolbar", -1); n > 0; --n)
      place(containers, toolBar = new QToolBar);
    for (int n = take("toolbutton", -1); n > 0; --n) {
      auto *button = new QToolButton;
      button->setText(QStringLiteral("T"));
      if (toolBar)
        toolBar->addWidget(button);
      else
        place(containers, button);
    }
    for (int n = take("scrollarea", -1); n > 0; --n) {
      auto *area = new QScrollArea;
      place(containers, area);
      area->setWidget(new QLabel(QStringLiteral("Scrolled")));
    }

    // The simple controls, one container after the other.
    int label = 0;
    for (int n = take("label", -1); n > 0; --n)
      place(containers, new QLabel(QStringLiteral("Label %1").arg(++label)));
    for (int n = take("edit", -1); n > 0; --n)
      place(containers, new QLineEdit(QStringLiteral("Edit text")));
    for (int n = take("editcombo", -1); n > 0; --n) {
      auto *box = new QComboBox;
      box->setEditable(true);
      box->addItems({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")});
      place(containers, box);
    }
    for (int n = take("listcombo", -1); n > 0; --n) {
      auto *box = new QComboBox;
      box->addItems({QStringLiteral("First"), QStringLiteral("Second")});
      place(containers, box);
    }
    for (int n = take("button", -1); n > 0; --n)
      place(containers, new QPushButton(QStringLiteral("Button")));
    for (int n = take("checkbox", -1); n > 0; --n)
      place(containers, new QCheckBox(QStringLiteral("Check box")));

    for (const auto &[kind, count] : kinds_) {
      if (count != 0)
        fail("cannot make " + std::to_string(count) + " of " + kind);
    }
  }

  QWidget &window() { return window_; }

private:
  // Takes one widget of kind from what is left (or all of them: -1) and
  // says how many it took.
  int take(const std::string &kind, int count = 1) {
    int &left = kinds_[kind];
    const int taken = count < 0 ? left : std::min(count, left);
    left -= taken;
    return taken;
  }

  void place(std::vector<Grid> &containers, QWidget *widget) {
    Grid &grid = containers[next_++ % containers.size()];
    widget->setParent(grid.container());
    grid.place(widget);
  }

  std::map<std::string, int> kinds_;
  QWidget window_;
  std::size_t next_ = 0;
};

} // namespace

int main(int argc, char *argv[]) {
  Marks marks;
  marks.mark("main");
  const auto kinds = kindsFrom(argc, argv);
  int status = 0;
  startup_bench::MarkAtApplication(marks);
  {
    QApplication application(argc, argv);
    BareWindow bare(kinds);
    marks.mark("mainwindow");
    startup_bench::QuitAtFirstPaint quit(bare.window(), marks, [&marks] { startup_bench::CountWidgets(marks); });
    bare.window().show();
    marks.mark("show");
    status = application.exec();
  }
  marks.print();
  return status;
}
