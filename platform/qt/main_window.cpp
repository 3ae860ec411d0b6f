#include "platform/qt/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/qt/accessible_names.h"
#include "platform/qt/app_icon.h"
#include "platform/qt/command_keys.h"

namespace tessarine {

namespace {

constexpr int FallbackLogicalDpi = 96;

int LogicalDpiY() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : FallbackLogicalDpi;
}

bool HasStyle(const DialogControlTemplate& control, std::uint32_t style) { return (control.style & style) == style; }

}  // namespace

void EventLoopCloser::EndDialog(int result) {
  ended_ = true;
  loop_.exit(result);
}

const char* ControlObjectName(int controlId) {
  switch (controlId) {
    case ID_PASSWORD:
      return "ID_PASSWORD";
    case ID_PASSCODE:
      return "ID_PASSCODE";
    case ID_PLAIN_TEXT:
      return "ID_PLAIN_TEXT";
    case ID_ENCRYPTED_TEXT:
      return "ID_ENCRYPTED_TEXT";
    case ID_ENCRYPT_BUTTON:
      return "ID_ENCRYPT_BUTTON";
    case ID_DECRYPT_BUTTON:
      return "ID_DECRYPT_BUTTON";
    case ID_PASSWORD_LABEL:
      return "ID_PASSWORD_LABEL";
    case ID_PASSCODE_LABEL:
      return "ID_PASSCODE_LABEL";
    default:
      return "";
  }
}

MainWindow::MainWindow(QEventLoop& loop) : QWidget(nullptr), closer_(loop) {
  NameMainDialogForAssistiveTechnology();
  setObjectName(QStringLiteral("ID_MAIN_DIALOG"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromLatin1(MainDialogTemplate.caption));
  setWindowIcon(MakeAppIcon());
  // The dialog font is every control's font, as DS_SETFONT makes it.
  setFont(MakeDialogFont(MainDialogTemplate, LogicalDpiY()));
  baseUnits_ = MeasureDialogBaseUnits(font());
  const QRect client =
      DialogRectToPixels(baseUnits_, 0, 0, MainDialogTemplate.width, MainDialogTemplate.height);
  resize(client.size());
  // Without DS_CENTER the dialog stands where its template puts it, on the screen.
  move(DialogRectToPixels(baseUnits_, MainDialogTemplate.x, MainDialogTemplate.y, 0, 0).topLeft());

  auto* commandKeys = new CommandKeyFilter(this, [this](int buttonId) {
    SendDialogMessage(DialogMessageCommand, static_cast<std::uintptr_t>(buttonId));
  });
  QWidget* previousTabStop = nullptr;
  QWidget* firstTabStop = nullptr;
  for (const DialogControlTemplate& control : DialogControls) {
    QWidget* widget = CreateControl(control);
    widget->setObjectName(QString::fromLatin1(ControlObjectName(control.id)));
    commandKeys->Watch(widget, control.id);
    // Fixed geometry and no layout: resizing the window moves nothing.
    widget->setGeometry(DialogRectToPixels(baseUnits_, control.x, control.y, control.width, control.height));
    dialog_.AddControl(control.id, widget);
    dialog_.ReplaceText(control.id, control.text);
    if (HasStyle(control, WS_TABSTOP)) {
      widget->setFocusPolicy(Qt::StrongFocus);
      if (previousTabStop != nullptr) {
        setTabOrder(previousTabStop, widget);
      } else {
        firstTabStop = widget;
      }
      previousTabStop = widget;
    } else {
      widget->setFocusPolicy(Qt::NoFocus);
    }
  }
  NameControlsForAssistiveTechnology(dialog_);
  // WM_INITDIALOG answered TRUE: the first tab stop, the Password box, gets the focus.
  if (SendDialogMessage(DialogMessageInitDialog, 0) && firstTabStop != nullptr) {
    firstTabStop->setFocus(Qt::OtherFocusReason);
  }
}

QWidget* MainWindow::CreateControl(const DialogControlTemplate& control) {
  QWidget* widget = nullptr;
  switch (control.kind) {
    case DialogControlKind::Edit:
      if (HasStyle(control, ES_MULTILINE)) {
        auto* box = new QPlainTextEdit(this);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(HasStyle(control, WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                        : Qt::ScrollBarAlwaysOff);
        // Enter makes a new line (ES_WANTRETURN); Tab moves on to the next box.
        box->setTabChangesFocus(true);
        widget = box;
      } else {
        auto* line = new QLineEdit(this);
        line->setFrame(HasStyle(control, WS_BORDER));
        if (HasStyle(control, ES_PASSWORD)) {
          line->setEchoMode(QLineEdit::Password);
        }
        widget = line;
      }
      break;
    case DialogControlKind::Button: {
      auto* button = new QPushButton(this);
      button->setAutoDefault(false);
      button->setDefault(false);
      const std::uintptr_t command = static_cast<std::uintptr_t>(control.id);
      connect(button, &QPushButton::clicked, this, [this, command] {
        // The command runs to completion here, before the window repaints.
        SendDialogMessage(DialogMessageCommand, command);
      });
      widget = button;
      break;
    }
    case DialogControlKind::Static: {
      auto* label = new QLabel(this);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | (HasStyle(control, SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
      widget = label;
      break;
    }
  }
  return widget;
}

bool MainWindow::SendDialogMessage(std::uint32_t message, std::uintptr_t wParam) {
  return MainDialogDispatch(dialog_, closer_, message, wParam);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  SendDialogMessage(DialogMessageClose, 0);
  if (closer_.Ended()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SendDialogMessage(DialogMessageSize, 0);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Keys the boxes leave alone reach the dialog as the dialog manager sends them:
  // Enter as IDOK, Esc as IDCANCEL, both ignored by the dispatch.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      SendDialogMessage(DialogMessageCommand, DialogCommandOk);
      event->accept();
      break;
    case Qt::Key_Escape:
      SendDialogMessage(DialogMessageCommand, DialogCommandCancel);
      event->accept();
      break;
    default:
      QWidget::keyPressEvent(event);
      break;
  }
}

int RunMainWindow() {
  QEventLoop loop;
  MainWindow window(loop);
  window.show();
  window.activateWindow();
  return loop.exec();
}

}  // namespace tessarine
