#include "app/ApplicationTitle.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QString::fromUtf8(velkrin::kApplicationTitle));
  QWidget window;
  window.show();
  return application.exec();
}
